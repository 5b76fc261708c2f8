#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

// A navigation target split into its path and query. Paths are normalised:
// always a leading "/", no trailing "/" (except the root), no empty segments.
struct Location {
  std::string path;
  std::map<std::string, std::string> query;

  static Location parse(std::string_view uri);

  // The segments of a path ("/a/b" gives a, b); the root gives none.
  static std::vector<std::string> segments(std::string_view path);

  // Percent-encoding of a URL query component (RFC 3986 unreserved kept).
  static std::string encodeQueryComponent(std::string_view text);
  // The reverse; "+" reads as a space, malformed escapes are kept as text.
  static std::string decodeQueryComponent(std::string_view text);
};

}  // namespace pdv
