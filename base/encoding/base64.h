#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace pdv {

// Base64 (RFC 4648).
//
// Decoding is strict except for padding, which may be left out: peers and
// copy-paste often drop it, and its absence is unambiguous. Everything else
// is refused with nothing: whitespace or line breaks, characters outside the
// alphabet (including those of the other alphabet), '=' anywhere but as
// complete padding at the end, a lone final character, and non-zero unused
// bits in the last character, so every byte string has exactly one accepted
// text (up to padding).

// Standard alphabet (+ /), always padded.
std::string base64Encode(ByteView data);
std::optional<Bytes> base64Decode(std::string_view text);

// URL- and file-name-safe alphabet (- _). Encodes without padding, since '='
// would need escaping in URLs; decoding accepts it with or without padding.
std::string base64UrlEncode(ByteView data);
std::optional<Bytes> base64UrlDecode(std::string_view text);

}  // namespace pdv
