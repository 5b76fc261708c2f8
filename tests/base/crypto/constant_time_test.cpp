/*
 * Checks the result of constantTimeEquals() for texts and for Bytes, with the texts compared in
 * both argument orders.
 */
#include "base/crypto/constant_time.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace constant_time_test {
namespace {

TEST(ConstantTimeEqualsTest, ComparesWholeContentsAndLength) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  };
  // Mismatches sit in the first byte, the last byte or the length, so a comparison that covered
  // only the shorter input would fail a row. The explicit length 3 keeps the zero byte and what
  // follows it.
  const Case cases[] = {
      {"", "", true},
      {"secret-token", "secret-token", true},
      {"xecret-token", "secret-token", false},
      {"secret-tokex", "secret-token", false},
      {"secret", "secret-token", false},
      {"", "a", false},
      {std::string("a\0b", 3), std::string("a\0c", 3), false},
      {std::string("a\0b", 3), "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(constantTimeEquals(c.b, c.a), c.equal);
  }
  const Bytes bytes{1, 2, 3};
  EXPECT_TRUE(constantTimeEquals(bytes, Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace constant_time_test
}  // namespace pdv
