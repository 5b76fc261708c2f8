#include "core/utils/search_text.h"

#include <glib.h>

#include <memory>

namespace pdv {

namespace {

struct GFreeDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<gchar, GFreeDeleter>;

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace

std::string lowerText(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return asciiLower(text);
  }
  GString_ lowered(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  return lowered ? std::string(lowered.get()) : asciiLower(text);
}

std::string removeDiacritics(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::string(text);
  }
  GString_ decomposed(
      g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFD));
  if (!decomposed) {
    return std::string(text);
  }
  std::string out;
  for (const gchar* p = decomposed.get(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    const GUnicodeType type = g_unichar_type(c);
    if (type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
        type == G_UNICODE_ENCLOSING_MARK) {
      continue;
    }
    out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  GString_ composed(g_utf8_normalize(out.data(), static_cast<gssize>(out.size()), G_NORMALIZE_NFC));
  return composed ? std::string(composed.get()) : out;
}

}  // namespace pdv
