#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// A 256-bit key for the secrets kept inside locally saved records. The bytes
// are wiped when the key goes out of scope.
class FieldKey {
 public:
  static constexpr std::size_t kSize = 32;

  explicit FieldKey(const std::array<std::uint8_t, kSize>& bytes);
  FieldKey(const FieldKey& other);
  FieldKey& operator=(const FieldKey& other);
  ~FieldKey();

  // A fresh key from the operating system's secure random source.
  static FieldKey generate();

  const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
};

// Where the field key comes from. The secret store answers in production;
// when it has no key (locked, unavailable) the answer is nothing and callers
// must not write the secrets at all.
class FieldKeyProvider {
 public:
  virtual ~FieldKeyProvider() = default;
  virtual std::optional<FieldKey> fieldKey() const = 0;
};

// A provider that holds one key given at construction (or none).
class FixedFieldKeyProvider final : public FieldKeyProvider {
 public:
  FixedFieldKeyProvider() = default;
  explicit FixedFieldKeyProvider(FieldKey key) : key_(std::move(key)) {}
  std::optional<FieldKey> fieldKey() const override { return key_; }

 private:
  std::optional<FieldKey> key_;
};

// AES-256-GCM over single text values. The sealed form is text so it can sit
// in a JSON string: "enc:v1:" followed by Base64 of nonce (12 bytes),
// ciphertext and tag (16 bytes). The context (the field's name) is bound as
// associated data, so a sealed value cannot be moved into another field.
class FieldCipher {
 public:
  static constexpr std::string_view kPrefix = "enc:v1:";

  explicit FieldCipher(FieldKey key) : key_(std::move(key)) {}

  // Never fails short of the random source or OpenSSL breaking, which throws.
  std::string seal(std::string_view plain, std::string_view context) const;

  // Nothing when the text is not a sealed value of this version, was sealed
  // under another key or context, or was altered.
  std::optional<std::string> open(std::string_view sealed, std::string_view context) const;

  static bool isSealed(std::string_view text);

 private:
  FieldKey key_;
};

}  // namespace pdv
