#pragma once

#include <string>

#include "base/bytes.h"

namespace pdv {

// HMAC-SHA-256 (RFC 2104). Any key length, the empty key included.
Bytes hmacSha256(ByteView key, ByteView data);
std::string hmacSha256Hex(ByteView key, ByteView data);

}  // namespace pdv
