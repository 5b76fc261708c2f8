#include "pdv/update/update_address.h"

#include <glib.h>

#include <memory>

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

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") {
    return true;
  }
  if (!host.starts_with("127.")) {
    return false;
  }
  int parts = 2;  // "127." is the first part and its dot
  for (const char c : host.substr(4)) {
    if (c == '.') {
      ++parts;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return parts == 4;
}

}  // namespace

bool isAllowedUpdateAddress(std::string_view url) {
  const UriPtr uri = parse(url);
  if (!uri) {
    return false;
  }
  const char* scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if (scheme == nullptr || host == nullptr || *host == '\0') {
    return false;
  }
  const std::string_view s(scheme);
  if (s == "https") {
    return true;
  }
  return s == "http" && isLoopbackHost(host);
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
