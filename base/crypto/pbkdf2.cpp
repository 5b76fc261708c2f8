#include "base/crypto/pbkdf2.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>

#include "base/crypto/crypto_error.h"

namespace pdv {

namespace {

struct KdfDeleter {
  void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
  void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
};

}  // namespace

Bytes pbkdf2HmacSha256(ByteView password, ByteView salt, std::uint32_t iterations,
                       std::size_t keyLength) {
  if (iterations == 0) {
    throw std::invalid_argument("PBKDF2 needs at least one iteration");
  }
  if (keyLength == 0) {
    throw std::invalid_argument("PBKDF2 key length must be positive");
  }
  std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
  if (!kdf) {
    throwCryptoError("PBKDF2 unavailable");
  }
  std::unique_ptr<EVP_KDF_CTX, KdfDeleter> ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx) {
    throwCryptoError("PBKDF2 context allocation failed");
  }
  // OSSL_PARAM wants mutable pointers; OpenSSL only reads through them.
  static unsigned char empty = 0;
  auto* pass = password.empty() ? &empty : const_cast<unsigned char*>(password.data());
  auto* saltData = salt.empty() ? &empty : const_cast<unsigned char*>(salt.data());
  char digestName[] = "SHA256";
  std::uint64_t iter = iterations;
  // pkcs5=1 lifts the SP 800-132 minimums (salt, key length): those are policy
  // for callers to choose, not something a primitive should refuse.
  int pkcs5 = 1;
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, pass, password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltData, salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iter),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digestName, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
      OSSL_PARAM_construct_end(),
  };
  Bytes key(keyLength);
  if (EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) != 1) {
    throwCryptoError("PBKDF2-HMAC-SHA-256 derivation failed");
  }
  return key;
}

}  // namespace pdv
