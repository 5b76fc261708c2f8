#include "base/crypto/hmac.h"

#include <openssl/evp.h>

#include "base/crypto/crypto_error.h"
#include "base/encoding/hex.h"

namespace pdv {

Bytes hmacSha256(ByteView key, ByteView data) {
  // OpenSSL refuses a null key pointer even with a zero length, and an empty
  // key is a legal (if weak) HMAC key.
  static const unsigned char kEmpty = 0;
  const unsigned char* keyData = key.empty() ? &kEmpty : key.data();
  const unsigned char* input = data.empty() ? &kEmpty : data.data();
  Bytes out(EVP_MAX_MD_SIZE);
  std::size_t length = 0;
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyData, key.size(), input,
                data.size(), out.data(), out.size(), &length) == nullptr) {
    throwCryptoError("HMAC-SHA-256 failed");
  }
  out.resize(length);
  return out;
}

std::string hmacSha256Hex(ByteView key, ByteView data) {
  return toHex(hmacSha256(key, data));
}

}  // namespace pdv
