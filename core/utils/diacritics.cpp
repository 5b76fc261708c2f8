/*
 * Walks UTF-8 text once, copying ASCII bytes directly and rebuilding other characters from their
 * canonical decomposition without the combining marks.
 */
#include "core/utils/diacritics.h"

#include <glib.h>

#include <array>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

bool isCombiningMark(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string removeDiacritics(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  while (p < end) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      out.push_back(*p);
      ++p;
      continue;
    }
    // The length bound stops decoding at the end of the view. -1 means invalid and -2 cut short;
    // either way one byte is skipped, so a valid character right after it is still read.
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      appendUtf8(out, 0xFFFD);
      ++p;
      continue;
    }
    p = g_utf8_next_char(p);
    if (isCombiningMark(c)) {
      continue;
    }
    std::array<gunichar, G_UNICHAR_MAX_DECOMPOSITION_LENGTH> parts{};
    const gsize count = g_unichar_fully_decompose(c, FALSE, parts.data(), parts.size());
    for (gsize i = 0; i < count; ++i) {
      // The first part needs no test because c itself is not a mark: "ế" splits into "e" and two
      // marks, leaving "e".
      if (i == 0 || !isCombiningMark(parts[i])) {
        appendUtf8(out, parts[i]);
      }
    }
  }
  return out;
}

}  // namespace pdv
