#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pdv {

// The salted verifier that lets an operator sign in offline:
// "pbkdf2_sha256$<iterations>$<Base64 salt>$<Base64 key>", PBKDF2-HMAC-SHA-256
// over the UTF-8 password. Only the secret store holds it.
struct PasswordVerifier {
  static constexpr std::string_view kScheme = "pbkdf2_sha256";
  static constexpr std::uint32_t kIterations = 100000;
  static constexpr std::size_t kSaltBytes = 16;
  static constexpr std::size_t kKeyBytes = 32;

  // Limits on what a stored verifier may ask for. A tampered or corrupt
  // text must not make a check trivially cheap or burn minutes of CPU.
  static constexpr std::uint64_t kMinIterations = 10000;
  static constexpr std::uint64_t kMaxIterations = 10000000;
  static constexpr std::size_t kMinKeyBytes = 16;
  static constexpr std::size_t kMaxKeyBytes = 64;
  static constexpr std::size_t kMaxSaltBytes = 1024;

  // A new verifier with a fresh random salt.
  static std::string create(std::string_view password);

  // Whether `password` matches `verifier`. Malformed texts and insane
  // parameters give false; nothing here throws for bad input. The stored
  // iteration count is honoured, so verifiers of another count still work.
  static bool verify(std::string_view password, std::string_view verifier);
};

}  // namespace pdv
