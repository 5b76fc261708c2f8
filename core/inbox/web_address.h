#pragma once
// The inbox's reading of a web address (RFC 3986). It refuses only what
// cannot be mended by escaping: a scheme that is not one, an IP literal that
// is not well formed, brackets in a host name, a port that is not digits.
// Characters outside the URI character set (non-ASCII letters, "|", a "%"
// without two hex digits, a second "#") are percent-encoded in `uri`, the
// way browsers and URL parsers accept them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

struct WebAddress {
  // Lower-case.
  std::u16string scheme;
  bool hasAuthority = false;
  // As written: a registered name, or an IP literal with its brackets.
  std::u16string host;
  // The address with the scheme in lower case and every character outside
  // RFC 3986 percent-encoded (UTF-8).
  std::string uri;
};

// Nothing when the text is not an absolute URI.
std::optional<WebAddress> parseWebAddress(std::u16string_view text);

// The cheap part of parseWebAddress for scanners: whether the text is an
// absolute URI with an authority whose host is not empty. Reads only the
// scheme and the authority, never the path, query or fragment.
bool isWebAddressWithHost(std::u16string_view text);

}  // namespace pdv
