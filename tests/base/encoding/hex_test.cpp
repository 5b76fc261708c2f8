/*
 * Checks that hex encoding writes lower case, that decoding takes either case, and that malformed
 * text is refused.
 */
#include "base/encoding/hex.h"

#include <gtest/gtest.h>

namespace pdv {
namespace hex_test {
namespace {

TEST(HexTest, RoundTripsAndAcceptsEitherCase) {
  const Bytes bytes{0x00, 0x01, 0x7f, 0x80, 0xab, 0xff};
  EXPECT_EQ(toHex(bytes), "00017f80abff");
  EXPECT_EQ(fromHex("00017f80abff"), bytes);
  EXPECT_EQ(fromHex("00017F80ABFF"), bytes);
  EXPECT_EQ(toHex(Bytes{}), "");
  // Empty text is valid and decodes to empty Bytes, which differs from the nullopt of a refusal.
  EXPECT_EQ(fromHex(""), Bytes{});
}

TEST(HexTest, InvalidTextIsRefused) {
  for (const char* text : {"0", "abc", "0g", "g0", " 00", "00 ", "0x00", "-1"}) {
    EXPECT_FALSE(fromHex(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace hex_test
}  // namespace pdv
