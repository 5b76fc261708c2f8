#include "core/utils/field_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace pdv {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx newContext() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) {
    throw std::runtime_error("EVP_CIPHER_CTX_new failed");
  }
  return ctx;
}

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::string base64Encode(const std::vector<unsigned char>& data) {
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                      static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// Strict decoding: canonical padded Base64 only, so a sealed value has exactly
// one text form.
std::optional<std::vector<unsigned char>> base64Decode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), bytesOf(text), static_cast<int>(text.size()));
  if (written < 0) {
    return std::nullopt;
  }
  std::size_t size = static_cast<std::size_t>(written);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (text.back() == '=') {
    --size;
    if (text[text.size() - 2] == '=') {
      --size;
    }
  }
  out.resize(size);
  if (base64Encode(out) != text) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

FieldKey::FieldKey(const std::array<std::uint8_t, kSize>& bytes) : bytes_(bytes) {}

FieldKey::FieldKey(const FieldKey& other) : bytes_(other.bytes_) {}

FieldKey& FieldKey::operator=(const FieldKey& other) {
  bytes_ = other.bytes_;
  return *this;
}

FieldKey::~FieldKey() {
  OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

FieldKey FieldKey::generate() {
  std::array<std::uint8_t, kSize> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("secure random source failed");
  }
  FieldKey key(bytes);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return key;
}

bool FieldCipher::isSealed(std::string_view text) {
  return text.starts_with(kPrefix);
}

std::string FieldCipher::seal(std::string_view plain, std::string_view context) const {
  std::vector<unsigned char> blob(kNonceSize + plain.size() + kTagSize);
  unsigned char* nonce = blob.data();
  unsigned char* cipherText = blob.data() + kNonceSize;
  unsigned char* tag = cipherText + plain.size();
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
    throw std::runtime_error("secure random source failed");
  }

  CipherCtx ctx = newContext();
  int len = 0;
  int total = 0;
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                          nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.bytes().data(), nonce) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(context),
                        static_cast<int>(context.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipherText, &len, bytesOf(plain),
                        static_cast<int>(plain.size())) != 1) {
    throw std::runtime_error("AES-GCM encryption failed");
  }
  total = len;
  if (EVP_EncryptFinal_ex(ctx.get(), cipherText + total, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) != 1) {
    throw std::runtime_error("AES-GCM encryption failed");
  }
  return std::string(kPrefix) + base64Encode(blob);
}

std::optional<std::string> FieldCipher::open(std::string_view sealed,
                                             std::string_view context) const {
  if (!isSealed(sealed)) {
    return std::nullopt;
  }
  auto blob = base64Decode(sealed.substr(kPrefix.size()));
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
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

}  // namespace pdv
