/*
 * Checks that a text sealed into a prefixed Base64 form opens again only under the same key and
 * context. Two helpers take a sealed text apart and put it together again, which lets the tests
 * measure the raw bytes and alter single ones. A refused opening shows as an empty optional.
 */
#include "core/utils/field_cipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace pdv {
namespace field_cipher_test {
namespace {

// Repeats one byte over the whole key, so different fill values give different keys that are the
// same on each run.
FieldKey keyOf(std::uint8_t fill) {
  std::array<std::uint8_t, FieldKey::kSize> bytes{};
  bytes.fill(fill);
  return FieldKey(bytes);
}

std::vector<unsigned char> decodeBody(const std::string& sealed) {
  const std::string body = sealed.substr(FieldCipher::kPrefix.size());
  std::vector<unsigned char> out(body.size());
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(body.data()),
                                static_cast<int>(body.size()));
  // EVP_DecodeBlock counts the padding as zero bytes.
  const std::size_t padding = body.size() - body.find_last_not_of('=') - 1;
  // A 38-byte blob is encoded as 52 characters with one '='; decoding reports 39 bytes, and this
  // cuts the extra one off.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::string encodeBody(const std::vector<unsigned char>& blob) {
  // Base64 writes 4 characters for each started group of 3 bytes, so 38 bytes need 52.
  // EVP_EncodeBlock adds a closing zero byte, which falls on the string's own terminator.
  std::string out(4 * ((blob.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), blob.data(),
                  static_cast<int>(blob.size()));
  return std::string(FieldCipher::kPrefix) + out;
}

TEST(FieldCipher, SealsWithAFreshNonceAndOpensWithTheSameKeyAndContext) {
  const FieldCipher cipher(keyOf(7));
  for (const std::string& plain : {std::string("CSC-123456"), std::string(), std::string(300, 'x'),
                                   std::string("código ção")}) {
    const std::string a = cipher.seal(plain, "store/csc");
    const std::string b = cipher.seal(plain, "store/csc");
    EXPECT_TRUE(a.starts_with("enc:v1:"));
    EXPECT_NE(a, b) << "two seals of one value must not be equal";
    // An empty string is found at position 0 of any text, so for the empty value a byte outside
    // the Base64 alphabet is searched instead.
    EXPECT_EQ(a.find(plain.empty() ? "\x01" : plain), std::string::npos);
    EXPECT_EQ(cipher.open(a, "store/csc"), plain);
    EXPECT_EQ(cipher.open(b, "store/csc"), plain);
    // nonce + ciphertext + tag
    EXPECT_EQ(decodeBody(a).size(), 12 + plain.size() + 16);
  }
}

TEST(FieldCipher, RefusesAnotherKeyAnotherContextAndAlteredText) {
  const FieldCipher cipher(keyOf(7));
  const std::string sealed = cipher.seal("CSC-123456", "store/csc");

  EXPECT_EQ(FieldCipher(keyOf(8)).open(sealed, "store/csc"), std::nullopt);
  // The key is right here; the context alone is enough to make the opening fail.
  EXPECT_EQ(cipher.open(sealed, "store/csrt"), std::nullopt);

  // Flip one bit in the nonce, the ciphertext and the tag in turn.
  const std::vector<unsigned char> blob = decodeBody(sealed);
  ASSERT_EQ(blob.size(), 12u + 10u + 16u);
  for (const std::size_t at : {std::size_t{0}, std::size_t{12}, blob.size() - 1}) {
    std::vector<unsigned char> altered = blob;
    altered[at] ^= 0x01;
    EXPECT_EQ(cipher.open(encodeBody(altered), "store/csc"), std::nullopt) << at;
  }
  // The unaltered blob goes through the same encoder and opens, so the refusals above come from
  // the flipped bit.
  EXPECT_EQ(cipher.open(encodeBody(blob), "store/csc"), "CSC-123456");

  // In turn: no prefix, an empty body, characters outside Base64, another version mark, a cut
  // body, and a body of 3 bytes, too short for nonce and tag.
  for (const std::string& bad :
       {std::string("CSC-123456"), std::string("enc:v1:"), std::string("enc:v1:!!!!"),
        std::string("enc:v2:") + sealed.substr(7), sealed.substr(0, sealed.size() - 4),
        std::string("enc:v1:AAAA")}) {
    EXPECT_EQ(cipher.open(bad, "store/csc"), std::nullopt) << bad;
  }
}

TEST(FieldCipher, GeneratedKeysDiffer) {
  EXPECT_NE(FieldKey::generate().bytes(), FieldKey::generate().bytes());
}

}  // namespace
}  // namespace field_cipher_test
}  // namespace pdv
