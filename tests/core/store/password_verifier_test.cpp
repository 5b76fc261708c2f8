/*
 * Checks password verifiers, texts of four parts joined by dollar signs: scheme, round count, salt
 * and key, the last two in Base64. Known vectors show that the derivation is right, and fresh
 * verifiers show the format that is written. The rest feeds in damaged or out-of-range texts, for
 * which verify() must return false without throwing or logging key material.
 */
#include "core/store/password_verifier.h"

#include <gtest/gtest.h>

#include <string>

#include "base/encoding/base64.h"
#include "base/encoding/hex.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace password_verifier_test {
namespace {

// Takes the round count as text, so that counts no number type would produce, such as an empty one
// or one with a plus sign, can be written too.
std::string verifierText(std::string_view iterations, ByteView salt, ByteView key) {
  return "pbkdf2_sha256$" + std::string(iterations) + "$" + base64Encode(salt) + "$" +
         base64Encode(key);
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA256 ("Password", "NaCl", 80000, 64).
constexpr const char* kRfcKeyHex =
    "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
    "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d";

TEST(PasswordVerifierTest, PublishedVectorsVerify) {
  const auto key = fromHex(kRfcKeyHex);
  ASSERT_TRUE(key.has_value());
  // This key has 64 bytes and the one below 32, so verification has to follow the length of the
  // stored key. The salt of four bytes is accepted as well.
  const std::string rfc = verifierText("80000", "NaCl", *key);
  EXPECT_TRUE(PasswordVerifier::verify("Password", rfc));
  EXPECT_FALSE(PasswordVerifier::verify("password", rfc));

  // The shape this application writes: 100000 rounds, 16-byte salt, 32-byte
  // key, UTF-8 password (computed independently).
  const std::string own =
      "pbkdf2_sha256$100000$AAECAwQFBgcICQoLDA0ODw==$r0GRTOCzzoMfoZl24Nx38USr2Qk9wRoqml3GdRkyra8=";
  EXPECT_TRUE(PasswordVerifier::verify("senha-çã", own));
  // Accents count: the password is compared by its bytes, without folding letters.
  EXPECT_FALSE(PasswordVerifier::verify("senha-ca", own));
}

TEST(PasswordVerifierTest, CreatedVerifiersHaveTheDocumentedShape) {
  const std::string first = PasswordVerifier::create("Caixa#2024");
  const std::string second = PasswordVerifier::create("Caixa#2024");
  // The prefix takes 21 characters, the 16-byte salt 24 in Base64, the separator 1 and the 32-byte
  // key 44: 21 + 24 + 1 + 44 = 90.
  EXPECT_EQ(first.size(), 90u);
  EXPECT_TRUE(first.starts_with("pbkdf2_sha256$100000$"));
  EXPECT_NE(first, second);  // fresh salt each time
  EXPECT_TRUE(PasswordVerifier::verify("Caixa#2024", first));
  EXPECT_TRUE(PasswordVerifier::verify("Caixa#2024", second));
  EXPECT_FALSE(PasswordVerifier::verify("Caixa#2025", first));
  EXPECT_FALSE(PasswordVerifier::verify("caixa#2024", first));
  EXPECT_FALSE(PasswordVerifier::verify("", first));
}

// Most rows break one part and keep the others valid, so a row that verifies points to the check
// that is missing.
TEST(PasswordVerifierTest, MalformedTextsAndInsaneParametersGiveFalse) {
  const Bytes salt(16, 7);
  const Bytes key(32, 9);
  // 15 and 65 bytes lie just outside the accepted key lengths of 16 to 64.
  const Bytes shortKey(15, 9);
  const Bytes longKey(65, 9);
  // A real verifier for the very password tried below, so the rows built from it can fail only
  // because of their alteration.
  const std::string good = PasswordVerifier::create("senha");
  const std::string cases[] = {
      "",
      "pbkdf2_sha256",
      "pbkdf2_sha1$100000$" + base64Encode(salt) + "$" + base64Encode(key),
      "PBKDF2_SHA256$100000$" + base64Encode(salt) + "$" + base64Encode(key),
      verifierText("0", salt, key),
      verifierText("-100000", salt, key),
      verifierText("+100000", salt, key),
      verifierText("abc", salt, key),
      verifierText("", salt, key),
      verifierText("1", "salt", "key-of-any-length"),
      verifierText("9999", salt, key),      // below 10,000 rounds
      verifierText("10000001", salt, key),  // above 10,000,000 rounds
      verifierText("99999999999999999999", salt, key),
      verifierText("100000", salt, shortKey),  // key under 16 bytes
      verifierText("100000", salt, longKey),   // key over 64 bytes
      verifierText("100000", salt, Bytes{}),
      verifierText("100000", Bytes{}, key),
      "pbkdf2_sha256$100000$not base64!$" + base64Encode(key),
      "pbkdf2_sha256$100000$" + base64Encode(salt) + "$%%%",
      good + "$extra",
      good.substr(0, good.size() - 1) + "A",  // one character of the key changed
      std::string(100000, '$'),
  };
  for (const auto& text : cases) {
    // Cut to 80 characters because the last text is 100000 characters long.
    SCOPED_TRACE(text.substr(0, 80));
    EXPECT_FALSE(PasswordVerifier::verify("senha", text));
  }
}

TEST(PasswordVerifierTest, UndecodableSaltIsLoggedWithoutTheVerifier) {
  test::LogCapture logs;
  // Only the salt is undecodable. The key part is valid Base64, so the check below can tell
  // whether any of it reached the log.
  const std::string text = "pbkdf2_sha256$100000$not base64!$c2VjcmV0LWtleS1ieXRlcy0xMjM0NTY3OA==";
  EXPECT_FALSE(PasswordVerifier::verify("senha", text));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Stored password hash is malformed"));
  EXPECT_FALSE(logs.contains("c2VjcmV0"));
}

TEST(PasswordVerifierTest, AnotherSaneIterationCountStillVerifies) {
  const auto rfcKey = fromHex(kRfcKeyHex);
  ASSERT_TRUE(rfcKey.has_value());
  // 80000 is not the count this application writes, but it is accepted.
  EXPECT_TRUE(PasswordVerifier::verify("Password", verifierText("80000", "NaCl", *rfcKey)));
}

}  // namespace
}  // namespace password_verifier_test
}  // namespace pdv
