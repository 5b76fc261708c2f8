/*
 * Lower-cases valid UTF-8 through GLib and changes only the ASCII letters of anything else, so
 * invalid input still gets a result.
 */
#include "core/utils/search_text.h"

#include <glib.h>

#include <memory>

namespace pdv {

namespace {

// GLib's strings must be released with g_free, not with delete.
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

}  // namespace pdv
