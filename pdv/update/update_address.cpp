#include "pdv/update/update_address.h"

#include <glib.h>

#include <memory>

#include "core/net/uri_parts.h"

namespace pdv {

namespace {

struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriDeleter>;

UriPtr parse(std::string_view url, GUriFlags flags = G_URI_FLAGS_NONE) {
  const std::string text(url);
  return UriPtr(g_uri_parse(text.c_str(), flags, nullptr));
}

}  // namespace

bool isAllowedUpdateAddress(std::string_view url) {
  return isHttpsOrLoopbackAddress(url);
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") {
    return false;
  }
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) {
      return false;
    }
  }
  return true;
}

std::string updateFileName(std::string_view url, std::string_view version) {
  // The path as sent: an escaped separator or dot must not turn into a
  // different segment once decoded.
  if (const UriPtr uri = parse(url, G_URI_FLAGS_ENCODED_PATH)) {
    const std::string_view path(g_uri_get_path(uri.get()));
    const auto slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (isPlainFileName(last)) {
      return std::string(last);
    }
  }
  const std::string fallback = "corvel-pdv-" + std::string(version) + ".AppImage";
  return isPlainFileName(fallback) ? fallback : std::string("corvel-pdv-update.AppImage");
}

}  // namespace pdv
