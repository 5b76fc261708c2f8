#include "base/crypto/secure_random.h"

#include <openssl/rand.h>

#include <climits>

#include "base/crypto/crypto_error.h"

namespace pdv {

void fillSecureRandom(std::span<std::uint8_t> out) {
  // RAND_bytes takes an int length; fill large buffers in slices.
  constexpr std::size_t kMaxChunk = INT_MAX;
  while (!out.empty()) {
    const std::size_t chunk = out.size() < kMaxChunk ? out.size() : kMaxChunk;
    if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) {
      throwCryptoError("secure random generator failed");
    }
    out = out.subspan(chunk);
  }
}

Bytes secureRandomBytes(std::size_t count) {
  Bytes bytes(count);
  fillSecureRandom(bytes);
  return bytes;
}

}  // namespace pdv
