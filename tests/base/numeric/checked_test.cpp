/*
 * Checks 64-bit integer arithmetic that reports overflow instead of wrapping. The try functions
 * return nullopt where no result fits, and the checked ones throw NumericOverflowError. Cases sit
 * close to the limits, on exact halves and on zero divisors.
 */
#include "base/numeric/checked.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pdv::checked {
namespace checked_test {
namespace {

TEST(CheckedArithmetic, OverflowIsReportedInsteadOfWrapping) {
  EXPECT_EQ(tryAdd(INT64_MAX - 1, 1), INT64_MAX);
  EXPECT_EQ(tryAdd(INT64_MAX, 1), std::nullopt);
  EXPECT_EQ(trySub(INT64_MIN, 1), std::nullopt);
  // INT64_MAX is odd, so halving drops the remainder and doubling gives one less than the maximum.
  // One more in the first factor overflows.
  EXPECT_EQ(tryMul(INT64_MAX / 2, 2), INT64_MAX - 1);
  EXPECT_EQ(tryMul(INT64_MAX / 2 + 1, 2), std::nullopt);
  // The negated minimum would be 2^63, one above INT64_MAX.
  EXPECT_EQ(tryMul(INT64_MIN, -1), std::nullopt);
  EXPECT_THROW(checkedAdd(INT64_MAX, 1), NumericOverflowError);
  EXPECT_THROW(checkedMul(INT64_MIN, -1), NumericOverflowError);
  EXPECT_EQ(checkedSub(-5, 7), -12);
}

TEST(CheckedArithmetic, DivisionRoundsHalvesAwayFromZero) {
  struct Case {
    std::int64_t a, b, expected;
  };
  // An exact half moves away from zero on either side: 2.5 becomes 3 and -2.5 becomes -3. Likewise
  // 1254.5 becomes 1255, while 1254.499 stays 1254.
  const Case cases[] = {{5, 2, 3},
                        {-5, 2, -3},
                        {5, -2, -3},
                        {-5, -2, 3},
                        {4, 3, 1},
                        {-4, 3, -1},
                        {1, 2, 1},
                        {1, 3, 0},
                        {0, 7, 0},
                        {1254500, 1000, 1255},
                        {1254499, 1000, 1254}};
  for (const auto& c : cases) {
    EXPECT_EQ(tryDivRoundHalfAway(c.a, c.b), c.expected) << c.a << " / " << c.b;
  }
  EXPECT_EQ(tryDivRoundHalfAway(1, 0), std::nullopt);
  EXPECT_EQ(tryDivRoundHalfAway(INT64_MIN, -1), std::nullopt);
}

TEST(CheckedArithmetic, MulDivKeepsTheProductInOneHundredTwentyEightBits) {
  // The product overflows 64 bits; the quotient does not.
  EXPECT_EQ(tryMulDivRoundHalfAway(INT64_MAX, 10000, 10000), INT64_MAX);
  // 999 * 250 / 10000 is 24.975 and rounds to 25; the next line's -2.5 rounds to -3.
  EXPECT_EQ(tryMulDivRoundHalfAway(999, 250, 10000), 25);
  EXPECT_EQ(tryMulDivRoundHalfAway(-5, 5000, 10000), -3);
  // The wide product does not help when the quotient itself exceeds 64 bits.
  EXPECT_EQ(tryMulDivRoundHalfAway(INT64_MAX, 2, 1), std::nullopt);
  EXPECT_EQ(tryMulDivRoundHalfAway(1, 1, 0), std::nullopt);
  EXPECT_THROW(checkedMulDivRoundHalfAway(INT64_MAX, 3, 2), NumericOverflowError);
}

TEST(CheckedArithmetic, RealToIntegerRefusesWhatDoesNotFit) {
  EXPECT_EQ(tryToInt64(12.7), 12);
  EXPECT_EQ(tryToInt64(-12.7), -12);
  // -2^63 is INT64_MIN and still fits, but 2^63 is already one too large, so the upper limit is
  // exclusive. Fractions are cut towards zero, as the first two lines show.
  EXPECT_EQ(tryToInt64(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(tryToInt64(9223372036854775808.0), std::nullopt);
  EXPECT_EQ(tryToInt64(1e300), std::nullopt);
  EXPECT_EQ(tryToInt64(-1e300), std::nullopt);
  EXPECT_EQ(tryToInt64(NAN), std::nullopt);
  EXPECT_EQ(tryToInt64(INFINITY), std::nullopt);
}

}  // namespace
}  // namespace checked_test
}  // namespace pdv::checked
