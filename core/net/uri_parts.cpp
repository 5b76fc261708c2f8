#include "core/net/uri_parts.h"

#include <glib.h>

#include <memory>

namespace pdv {

namespace {

struct GUriRelease {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using OwnedUri = std::unique_ptr<GUri, GUriRelease>;

OwnedUri parseUri(std::string_view url, GUriFlags flags) {
  const std::string text(url);
  return OwnedUri(g_uri_parse(text.c_str(), flags, nullptr));
}

// Every byte of `text`, a NUL too: escaped from a C string, a value with a
// NUL travelled cut there ("..\0x" as "..", a segment that climbs out).
std::string escapedPart(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  char* escaped = g_uri_escape_bytes(reinterpret_cast<const guint8*>(text.data()), text.size(),
                                     nullptr);
  std::string out(escaped);
  g_free(escaped);
  return out;
}

bool isLoopbackHostName(std::string_view host) {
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

std::optional<std::string> escapeUriPathSegment(std::string_view text) {
  // An empty value is no segment: the address would end at the collection
  // ("/inbox-media/") or carry two slashes that readers fold into one.
  if (text.empty() || text == "." || text == "..") {
    return std::nullopt;
  }
  return escapedPart(text);
}

std::optional<std::string> withUriQuery(
    std::string_view url, const std::vector<std::pair<std::string, std::string>>& query) {
  constexpr GUriFlags kFlags = static_cast<GUriFlags>(
      G_URI_FLAGS_ENCODED_PATH | G_URI_FLAGS_ENCODED_QUERY | G_URI_FLAGS_ENCODED_FRAGMENT);
  const OwnedUri base = parseUri(url, kFlags);
  if (!base) {
    return std::nullopt;
  }
  std::string text;
  for (const auto& [key, value] : query) {
    if (!text.empty()) {
      text += '&';
    }
    text += escapedPart(key);
    text += '=';
    text += escapedPart(value);
  }
  const OwnedUri built(g_uri_build(
      kFlags, g_uri_get_scheme(base.get()), g_uri_get_userinfo(base.get()),
      g_uri_get_host(base.get()), g_uri_get_port(base.get()), g_uri_get_path(base.get()),
      query.empty() ? nullptr : text.c_str(), g_uri_get_fragment(base.get())));
  char* joined = g_uri_to_string(built.get());
  std::string out(joined);
  g_free(joined);
  return out;
}

bool isHttpsOrLoopbackAddress(std::string_view url) {
  const OwnedUri uri = parseUri(url, G_URI_FLAGS_NONE);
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
  return s == "http" && isLoopbackHostName(host);
}

}  // namespace pdv
