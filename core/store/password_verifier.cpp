/*
 * Turns a password into a storable text and checks a password against such a text. The text has
 * four fields joined by "$": scheme, iteration count, salt and derived key, the last two in
 * base64. Checking reads the parameters back from the text, derives a key the same way and
 * compares the two.
 */
#include "core/store/password_verifier.h"

#include <vector>

#include "base/crypto/constant_time.h"
#include "base/crypto/pbkdf2.h"
#include "base/crypto/secure_random.h"
#include "base/encoding/base64.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

// Empty pieces are kept, so "a$$b" gives three parts. The views point into the given text and must
// not outlive it.
std::vector<std::string_view> splitOnDollar(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto next = text.find('$', start);
    if (next == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, next - start));
    start = next + 1;
  }
}

// Digits only, no sign; anything longer than 8 digits is out of range anyway.
std::optional<std::uint64_t> parseIterations(std::string_view text) {
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

std::string PasswordVerifier::create(std::string_view password) {
  const Bytes salt = secureRandomBytes(kSaltBytes);
  const Bytes key = pbkdf2HmacSha256(password, salt, kIterations, kKeyBytes);
  // The base64 alphabet has no "$", so the text splits back into exactly four fields.
  return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + base64Encode(salt) + "$" +
         base64Encode(key);
}

bool PasswordVerifier::verify(std::string_view password, std::string_view verifier) {
  // Far longer than any sane verifier: not worth decoding.
  if (verifier.size() > 4096) {
    return false;
  }
  const auto parts = splitOnDollar(verifier);
  if (parts.size() != 4 || parts[0] != kScheme) {
    return false;
  }
  const auto iterations = parseIterations(parts[1]);
  // Bounded before deriving, since the count sets how much work the derivation takes.
  if (!iterations || *iterations < kMinIterations || *iterations > kMaxIterations) {
    return false;
  }
  const auto salt = base64Decode(parts[2]);
  const auto key = base64Decode(parts[3]);
  if (!salt || !key) {
    createLogger("PasswordVerifier")->warn("Stored password hash is malformed");
    return false;
  }
  if (salt->empty() || salt->size() > kMaxSaltBytes || key->size() < kMinKeyBytes ||
      key->size() > kMaxKeyBytes) {
    return false;
  }
  // Deriving as many bytes as were stored keeps both sides equally long for the comparison.
  const Bytes derived =
      pbkdf2HmacSha256(password, *salt, static_cast<std::uint32_t>(*iterations), key->size());
  // The time taken does not reveal how many leading bytes agree.
  return constantTimeEquals(derived, *key);
}

}  // namespace pdv
