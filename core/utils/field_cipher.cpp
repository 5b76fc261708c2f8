/*
 * Seals and opens text values through OpenSSL's EVP interface. Both directions rely on the same
 * blob layout, nonce then ciphertext then tag, so a change to it must be made in both. They report
 * failure differently: seal throws, while open returns nothing when decoding or authentication
 * fails and throws only if no cipher context can be created.
 */
#include "core/utils/field_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "base/crypto/crypto_error.h"
#include "base/crypto/secure_random.h"
#include "base/encoding/base64.h"

namespace pdv {
namespace {

// Values already sealed depend on these sizes, since open finds the parts of the blob by them.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx newContext() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) {
    throw CryptoError("EVP_CIPHER_CTX_new failed");
  }
  return ctx;
}

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

FieldKey::FieldKey(const std::array<std::uint8_t, kSize>& bytes) : bytes_(bytes) {}

// With the copy operations declared, the class has no move: std::move on a key copies it, and each
// copy wipes its own bytes when destroyed.
FieldKey::FieldKey(const FieldKey& other) : bytes_(other.bytes_) {}

FieldKey& FieldKey::operator=(const FieldKey& other) {
  bytes_ = other.bytes_;
  return *this;
}

FieldKey::~FieldKey() {
  // A plain memset on memory about to die may be removed by the compiler; OPENSSL_cleanse is not.
  OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

FieldKey FieldKey::generate() {
  std::array<std::uint8_t, kSize> bytes{};
  fillSecureRandom(bytes);
  FieldKey key(bytes);
  // This array is a second copy of the key that the destructor of key does not reach.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return key;
}

bool FieldCipher::isSealed(std::string_view text) {
  return text.starts_with(kPrefix);
}

std::string FieldCipher::seal(std::string_view plain, std::string_view context) const {
  // GCM adds no padding, so the ciphertext is as long as the text: 5 bytes give a blob of 12 + 5 +
  // 16 = 33.
  Bytes blob(kNonceSize + plain.size() + kTagSize);
  unsigned char* nonce = blob.data();
  unsigned char* cipherText = blob.data() + kNonceSize;
  unsigned char* tag = cipherText + plain.size();
  // GCM needs a nonce that does not repeat under one key, so each call draws a new one. Sealing
  // the same text twice therefore gives different results.
  fillSecureRandom(std::span<std::uint8_t>(nonce, kNonceSize));

  CipherCtx ctx = newContext();
  int len = 0;
  int total = 0;
  // The order matters: cipher, nonce length, key and nonce, then the context (a null output marks
  // it as associated data), and the text last.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                          nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.bytes().data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(context),
                        static_cast<int>(context.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipherText, &len, bytesOf(plain),
                        static_cast<int>(plain.size())) != 1) {
    throw CryptoError("AES-GCM encryption failed");
  }
  total = len;
  // The tag can be read only after the final call.
  if (EVP_EncryptFinal_ex(ctx.get(), cipherText + total, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) != 1) {
    throw CryptoError("AES-GCM encryption failed");
  }
  return std::string(kPrefix) + base64Encode(blob);
}

std::optional<std::string> FieldCipher::open(std::string_view sealed,
                                             std::string_view context) const {
  if (!isSealed(sealed)) {
    return std::nullopt;
  }
  const std::string_view body = sealed.substr(kPrefix.size());
  // The sealed form is always written padded; anything else was not written here.
  auto blob = body.size() % 4 == 0 ? base64Decode(body) : std::nullopt;
  // This check keeps the unsigned subtraction below from wrapping. A blob of exactly 28 bytes is a
  // sealed empty text.
  if (!blob || blob->size() < kNonceSize + kTagSize) {
    return std::nullopt;
  }
  const std::size_t textSize = blob->size() - kNonceSize - kTagSize;
  unsigned char* nonce = blob->data();
  unsigned char* cipherText = nonce + kNonceSize;
  unsigned char* tag = cipherText + textSize;

  std::string plain(textSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  CipherCtx ctx = newContext();
  int len = 0;
  const bool ok =
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                          nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_.bytes().data(), nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytesOf(context),
                        static_cast<int>(context.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), out, &len, cipherText, static_cast<int>(textSize)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), out + len, &len) == 1;
  // The update step has already written text that was not yet authenticated, so on failure it is
  // wiped and not returned.
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

}  // namespace pdv
