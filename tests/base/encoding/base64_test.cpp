/*
 * Checks the standard and URL-safe Base64 encoders and decoders. Known vectors come first, then
 * the differing characters, round trips over several lengths, and refused input. The standard
 * encoder pads and the URL encoder does not, but both decoders take padded and unpadded text.
 */
#include "base/encoding/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace base64_test {
namespace {

std::optional<std::string> decodeText(std::string_view text) {
  const auto bytes = base64Decode(text);
  // Refusal stays nullopt, so a test can tell it from input that decodes to empty text.
  if (!bytes) {
    return std::nullopt;
  }
  return toString(*bytes);
}

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(decodeText(encoded), plain) << encoded;
    // The URL alphabet only differs in two characters, none used here.
    const std::string unpadded = encoded.substr(0, encoded.find('='));
    EXPECT_EQ(base64UrlEncode(plain), unpadded);
    EXPECT_EQ(decodeText(unpadded), plain) << unpadded;
    const auto url = base64UrlDecode(encoded);
    ASSERT_TRUE(url.has_value()) << encoded;
    EXPECT_EQ(toString(*url), plain);
  }
}

TEST(Base64Test, AlphabetsDifferInTheLastTwoCharacters) {
  // These 24 bits split into the 6-bit values 62, 63, 62, 63, which are the two positions where
  // the alphabets differ.
  const Bytes bytes{0xfb, 0xff, 0xbf};
  EXPECT_EQ(base64Encode(bytes), "+/+/");
  EXPECT_EQ(base64UrlEncode(bytes), "-_-_");
  EXPECT_EQ(base64Decode("+/+/"), bytes);
  EXPECT_EQ(base64UrlDecode("-_-_"), bytes);
  // Each decoder refuses the other alphabet instead of mapping both.
  EXPECT_FALSE(base64Decode("-_-_"));
  EXPECT_FALSE(base64UrlDecode("+/+/"));
  // Two bytes leave 4 bits for the third character. Filled up with two zero bits they make 60,
  // which is 8 in both alphabets.
  EXPECT_EQ(base64UrlEncode(Bytes{0xfb, 0xff}), "-_8");
  EXPECT_EQ(base64Encode(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, EveryByteValueAndTailLengthRoundTrips) {
  Bytes all;
  for (int v = 0; v < 256; ++v) {
    all.push_back(static_cast<std::uint8_t>(v));
  }
  // Lengths go 0 to 8 one by one, then 45, 82 and on to 230, so every remainder modulo 3 occurs.
  for (std::size_t length = 0; length <= all.size(); length += (length < 8 ? 1 : 37)) {
    // Data is taken from the end of the sequence, so even the short lengths use high byte values:
    // length 1 is 0xff.
    const Bytes data(all.end() - static_cast<std::ptrdiff_t>(length), all.end());
    const std::string standard = base64Encode(data);
    EXPECT_EQ(standard.size() % 4, 0u);
    EXPECT_EQ(base64Decode(standard), data) << standard;
    const std::string url = base64UrlEncode(data);
    EXPECT_EQ(url.find('='), std::string::npos);
    EXPECT_EQ(base64UrlDecode(url), data) << url;
  }
}

TEST(Base64Test, InvalidInputIsRefused) {
  // For the unused-bit rows, "Zg==" is the valid form: g is 100000, while h is 100001 and sets a
  // bit that belongs to no byte. "Zm9=" fails likewise, where "Zm8=" would pass.
  const char* invalid[] = {
      "Z",         // a lone final character carries no whole byte
      "Zm9vY",     //
      "Zg=",       // incomplete padding
      "Zg===",     // too much padding
      "Zm9v=",     //
      "Zm9v====",  //
      "=",         //
      "====",      //
      "=Zg=",      // padding first
      "Zg==Zg==",  // padding in the middle
      "Zm=v",      //
      "Zm9v\n",    // no whitespace of any kind
      " Zm9v",     //
      "Zm 9v",     //
      "Zm9v\r\nYmFy",
      "Zm9v\t",      //
      "Zh==",        // non-zero unused bits
      "Zm9=",        //
      "Zm*v",        // outside the alphabet
      "Zm\xc3\xa9",  // non-ASCII
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(base64Decode(text).has_value()) << '"' << text << '"';
    EXPECT_FALSE(base64UrlDecode(text).has_value()) << '"' << text << '"';
  }
  // The explicit length keeps four zero bytes after a valid group; they must count as invalid
  // characters, not as the end of the text.
  EXPECT_FALSE(base64Decode(std::string_view("Zm9v\0\0\0\0", 8)));
}

}  // namespace
}  // namespace base64_test
}  // namespace pdv
