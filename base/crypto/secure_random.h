#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace pdv {

// Bytes from the operating system's CSPRNG (through OpenSSL). Throws
// CryptoError when the generator cannot deliver: callers use these for keys
// and identifiers, where weak randomness must never pass silently.
void fillSecureRandom(std::span<std::uint8_t> out);
Bytes secureRandomBytes(std::size_t count);

}  // namespace pdv
