/*
 * Splits an address into scheme, authority and the rest, checks what escaping cannot repair, and
 * writes a percent-encoded copy. split makes all the decisions to refuse and returns offsets into
 * the text rather than copies. parseWebAddress hands those offsets to encode, which cannot fail,
 * while isWebAddressWithHost stops after split and builds no strings. So both public functions
 * accept or refuse on the same grounds, except that the second also wants a host that is not
 * empty. Nothing is shared between calls.
 */
#include "core/inbox/web_address.h"

#include "core/inbox/utf16_text.h"

namespace pdv {

namespace {

bool isAlpha(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool isHex(char16_t c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isUnreserved(char16_t c) {
  return isAlpha(c) || isDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

bool isSubDelim(char16_t c) {
  return std::u16string_view(u"!$&'()*+,;=").find(c) != std::u16string_view::npos;
}

// Offsets count code units from the start of the whole text. The host range is half open and
// includes the brackets of an IP literal. Without an authority both host offsets stay 0.
struct Parts {
  std::size_t schemeEnd = 0;  // the ":"
  bool hasAuthority = false;
  std::size_t hostBegin = 0;
  std::size_t hostEnd = 0;
};

// IPv6address of RFC 3986: eight groups of one to four hex digits, "::" for
// one run of zero groups, the last two groups optionally a dotted IPv4.
bool isIpv4(std::u16string_view text) {
  int parts = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    // Up to four digits are read so that a number such as "1234" is seen to be too long and
    // refused below, while `value` stays under 10000 and cannot overflow.
    while (i < text.size() && isDigit(text[i]) && digits < 4) {
      value = value * 10 + (text[i] - u'0');
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[i - digits] == u'0')) {
      return false;
    }
    ++parts;
    if (i == text.size()) {
      return parts == 4;
    }
    if (text[i] != u'.' || parts == 4) {
      return false;
    }
    ++i;
  }
}

bool isIpv6(std::u16string_view text) {
  int groups = 0;
  bool elided = false;
  std::size_t i = 0;
  // A leading "::" is taken here because the loop expects each round to begin with a hex digit.
  // The text "::" alone skips the loop and passes with no groups.
  if (text.starts_with(u"::")) {
    elided = true;
    i = 2;
  }
  while (i < text.size()) {
    std::size_t j = i;
    while (j < text.size() && isHex(text[j])) {
      ++j;
    }
    if (j < text.size() && text[j] == u'.') {
      if (!isIpv4(text.substr(i))) {
        return false;
      }
      groups += 2;
      i = text.size();
      break;
    }
    if (j == i || j - i > 4) {
      return false;
    }
    ++groups;
    i = j;
    if (i == text.size()) {
      break;
    }
    if (text[i] != u':') {
      return false;
    }
    if (i + 1 < text.size() && text[i + 1] == u':') {
      // A second "::" would leave it open how many zero groups each one stands for.
      if (elided) {
        return false;
      }
      elided = true;
      i += 2;
    } else if (i + 1 == text.size()) {
      return false;  // a single trailing colon
    } else {
      ++i;
    }
  }
  // "::" stands for at least one group, so at most seven may be written beside it; without it all
  // eight are needed.
  return elided ? groups < 8 : groups == 8;
}

// IPvFuture: "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isIpFuture(std::u16string_view text) {
  if (text.size() < 4 || (text[0] != u'v' && text[0] != u'V')) {
    return false;
  }
  std::size_t i = 1;
  while (i < text.size() && isHex(text[i])) {
    ++i;
  }
  // Refuses a missing version, a missing dot, and a dot with nothing after it; "v1.a" is the
  // shortest form that passes.
  if (i == 1 || i >= text.size() - 1 || text[i] != u'.') {
    return false;
  }
  for (++i; i < text.size(); ++i) {
    if (!isUnreserved(text[i]) && !isSubDelim(text[i]) && text[i] != u':') {
      return false;
    }
  }
  return true;
}

std::optional<Parts> split(std::u16string_view text) {
  Parts parts;
  if (text.empty() || !isAlpha(text[0])) {
    return std::nullopt;
  }
  std::size_t i = 1;
  while (i < text.size() && (isAlpha(text[i]) || isDigit(text[i]) || text[i] == u'+' ||
                             text[i] == u'-' || text[i] == u'.')) {
    ++i;
  }
  if (i == text.size() || text[i] != u':') {
    return std::nullopt;
  }
  parts.schemeEnd = i;
  const std::size_t afterScheme = i + 1;
  if (text.substr(afterScheme, 2) != u"//") {
    return parts;
  }
  parts.hasAuthority = true;
  const std::size_t begin = afterScheme + 2;
  std::size_t end = text.find_first_of(u"/?#", begin);
  if (end == std::u16string_view::npos) {
    end = text.size();
  }
  const std::u16string_view authority = text.substr(begin, end - begin);
  // The last "@" ends the user part, so a colon before it, as in "user:pw@host", is not mistaken
  // for the start of the port.
  const std::size_t at = authority.rfind(u'@');
  const std::size_t hostBegin = at == std::u16string_view::npos ? 0 : at + 1;
  std::size_t hostEnd = 0;
  std::size_t portColon = std::u16string_view::npos;
  if (hostBegin < authority.size() && authority[hostBegin] == u'[') {
    const std::size_t close = authority.find(u']', hostBegin);
    if (close == std::u16string_view::npos) {
      return std::nullopt;
    }
    const std::u16string_view literal = authority.substr(hostBegin + 1, close - hostBegin - 1);
    if (!isIpv6(literal) && !isIpFuture(literal)) {
      return std::nullopt;
    }
    hostEnd = close + 1;
    if (hostEnd < authority.size()) {
      if (authority[hostEnd] != u':') {
        return std::nullopt;
      }
      portColon = hostEnd;
    }
  } else {
    portColon = authority.find(u':', hostBegin);
    hostEnd = portColon == std::u16string_view::npos ? authority.size() : portColon;
    if (authority.substr(hostBegin, hostEnd - hostBegin).find_first_of(u"[]") !=
        std::u16string_view::npos) {
      return std::nullopt;
    }
  }
  // An empty port, as in "host:", passes because the loop has nothing to check.
  if (portColon != std::u16string_view::npos) {
    for (std::size_t k = portColon + 1; k < authority.size(); ++k) {
      if (!isDigit(authority[k])) {
        return std::nullopt;
      }
    }
  }
  parts.hostBegin = begin + hostBegin;
  parts.hostEnd = begin + hostEnd;
  return parts;
}

// `character` is one code unit, or a surrogate pair.
void appendEscaped(std::string& out, std::u16string_view character) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : toUtf8(character)) {
    const auto b = static_cast<unsigned char>(byte);
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
}

std::string encode(std::u16string_view text, const Parts& parts) {
  std::string out;
  out.reserve(text.size());
  bool inFragment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (i < parts.schemeEnd) {
      out += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
      continue;
    }
    // A surrogate pair is one character, escaped as its four UTF-8 bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      appendEscaped(out, text.substr(i, 2));
      ++i;
      continue;
    }
    // Brackets may stay only around an IP literal in the host. Elsewhere, such as in a path or
    // query, they are escaped.
    const bool inHostLiteral = i >= parts.hostBegin && i < parts.hostEnd && parts.hasAuthority &&
                               text[parts.hostBegin] == u'[';
    bool keep = false;
    if (c == u'%') {
      // An escape already present is kept, so it is not encoded twice; the "%" in "100%" becomes
      // "%25".
      keep = i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
    } else if (c == u'#') {
      // Only the first one starts the fragment.
      keep = !inFragment;
      inFragment = true;
    } else if (c == u'[' || c == u']') {
      keep = inHostLiteral;
    } else if (c < 0x80) {
      keep = isUnreserved(c) || isSubDelim(c) || c == u':' || c == u'/' || c == u'?' || c == u'@';
    }
    if (keep) {
      // The cast loses nothing, since each kept unit is below 0x80.
      out += static_cast<char>(c);
    } else {
      appendEscaped(out, text.substr(i, 1));
    }
  }
  return out;
}

}  // namespace

// Returns nothing exactly when split refuses the text. The host is copied as written, so its case
// and any characters escaped in `uri` remain in it.
std::optional<WebAddress> parseWebAddress(std::u16string_view text) {
  const auto parts = split(text);
  if (!parts) {
    return std::nullopt;
  }
  WebAddress address;
  for (std::size_t i = 0; i < parts->schemeEnd; ++i) {
    const char16_t c = text[i];
    address.scheme += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  address.hasAuthority = parts->hasAuthority;
  if (parts->hasAuthority) {
    address.host = std::u16string(text.substr(parts->hostBegin, parts->hostEnd - parts->hostBegin));
  }
  address.uri = encode(text, *parts);
  return address;
}

bool isWebAddressWithHost(std::u16string_view text) {
  const auto parts = split(text);
  return parts && parts->hasAuthority && parts->hostEnd > parts->hostBegin;
}

}  // namespace pdv
