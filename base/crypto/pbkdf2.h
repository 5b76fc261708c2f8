#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace pdv {

// PBKDF2 with HMAC-SHA-256 (RFC 8018). Throws std::invalid_argument for zero
// iterations or a zero key length, which would silently derive no secret.
Bytes pbkdf2HmacSha256(ByteView password, ByteView salt, std::uint32_t iterations,
                       std::size_t keyLength);

}  // namespace pdv
