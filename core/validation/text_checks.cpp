#include "core/validation/text_checks.h"

#include <glib.h>

#include "core/utils/text_utils.h"

namespace pdv::validation {

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allAsciiDigits(std::string_view text) {
  for (const char c : text) {
    if (!isAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

bool containsSpace(std::string_view text) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p < end) {
    const gunichar cp = g_utf8_get_char_validated(p, end - p);
    if (cp == static_cast<gunichar>(-1) || cp == static_cast<gunichar>(-2)) {
      if (g_ascii_isspace(*p)) {
        return true;
      }
      ++p;
      continue;
    }
    if (g_unichar_isspace(cp) || cp == 0xFEFF || cp == 0x85) {
      return true;
    }
    p = g_utf8_next_char(p);
  }
  return false;
}

std::string digitsOnly(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (isAsciiDigit(c)) {
      out.push_back(c);
    }
  }
  return out;
}

std::size_t characterCount(std::string_view text) {
  if (g_utf8_validate_len(text.data(), static_cast<gsize>(text.size()), nullptr)) {
    return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  }
  return text.size();
}

std::string_view trimmed(std::string_view text) {
  return trimUnicodeSpace(text);
}

}  // namespace pdv::validation
