#include "base/crypto/secure_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace pdv {
namespace secure_random_test {
namespace {

TEST(SecureRandomTest, DeliversRequestedSizesAndFreshBytes) {
  EXPECT_TRUE(secureRandomBytes(0).empty());
  EXPECT_EQ(secureRandomBytes(1).size(), 1u);
  const Bytes a = secureRandomBytes(32);
  const Bytes b = secureRandomBytes(32);
  ASSERT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);

  // A large fill must reach the end of the buffer, not just the start.
  std::array<std::uint8_t, 4096> buffer{};
  fillSecureRandom(buffer);
  const auto tail = std::span(buffer).last(64);
  EXPECT_FALSE(std::all_of(tail.begin(), tail.end(), [](std::uint8_t v) { return v == 0; }));
  fillSecureRandom({});
}

}  // namespace
}  // namespace secure_random_test
}  // namespace pdv
