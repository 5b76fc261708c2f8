#include "base/crypto/digest.h"

#include <openssl/evp.h>

#include "base/crypto/crypto_error.h"
#include "base/encoding/hex.h"

namespace pdv {

namespace {

Bytes digest(const EVP_MD* md, ByteView data, const char* name) {
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
    throwCryptoError(std::string(name) + " digest failed");
  }
  out.resize(length);
  return out;
}

}  // namespace

Bytes sha1(ByteView data) {
  return digest(EVP_sha1(), data, "SHA-1");
}

std::string sha1Hex(ByteView data) {
  return toHex(sha1(data));
}

Bytes sha256(ByteView data) {
  return digest(EVP_sha256(), data, "SHA-256");
}

std::string sha256Hex(ByteView data) {
  return toHex(sha256(data));
}

}  // namespace pdv
