#include "base/crypto/sha256_hasher.h"

#include <openssl/evp.h>

#include "base/crypto/crypto_error.h"
#include "base/encoding/hex.h"

namespace pdv {

void Sha256Hasher::ContextDeleter::operator()(evp_md_ctx_st* ctx) const {
  EVP_MD_CTX_free(ctx);
}

Sha256Hasher::Sha256Hasher() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_) {
    throwCryptoError("SHA-256 context allocation failed");
  }
  restart();
}

Sha256Hasher::Sha256Hasher(Sha256Hasher&&) noexcept = default;
Sha256Hasher& Sha256Hasher::operator=(Sha256Hasher&&) noexcept = default;
Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::restart() {
  if (EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1) {
    throwCryptoError("SHA-256 initialisation failed");
  }
}

void Sha256Hasher::update(ByteView data) {
  if (!ctx_) {
    throw std::logic_error("Sha256Hasher used after being moved from");
  }
  if (data.empty()) {
    return;
  }
  if (EVP_DigestUpdate(ctx_.get(), data.data(), data.size()) != 1) {
    throwCryptoError("SHA-256 update failed");
  }
}

Bytes Sha256Hasher::finish() {
  if (!ctx_) {
    throw std::logic_error("Sha256Hasher used after being moved from");
  }
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx_.get(), out.data(), &length) != 1) {
    throwCryptoError("SHA-256 finalisation failed");
  }
  out.resize(length);
  restart();
  return out;
}

std::string Sha256Hasher::finishHex() {
  return toHex(finish());
}

}  // namespace pdv
