#include "core/utils/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/exceptions/app_exception.h"

namespace pdv {
namespace money_test {
namespace {

TEST(Money, PercentOfRoundsHalfAwayFromZero) {
  struct Case {
    std::int64_t amount, bps, expected;
  };
  const Case cases[] = {{2000, 1000, 200}, {999, 250, 25},    {5, 5000, 3},  {-5, 5000, -3},
                        {0, 1234, 0},      {1234, 0, 0},      {1, 4999, 0},  {-1, 5000, -1},
                        {1990, 1000, 199}, {100, 10000, 100}, {5, -5000, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(percentOf(c.amount, c.bps), c.expected) << c.amount << " × " << c.bps;
  }
}

TEST(Money, ApplyDiscountAndSums) {
  EXPECT_EQ(applyDiscountBps(1990, 1000), 1791);
  EXPECT_EQ(applyDiscountBps(1990, 10000), 0);
  EXPECT_EQ(applyDiscountBps(1990, 0), 1990);
  EXPECT_EQ(sumCents({}), 0);
  EXPECT_EQ(sumCents({100, -30, 5}), 75);
  const std::vector<std::int64_t> list{1, 2, 3};
  EXPECT_EQ(sumCents(list), 6);
}

TEST(Money, CentsFromReaisWorksOnTheStoredReal) {
  struct Case {
    double reais;
    std::int64_t expected;
  };
  const Case cases[] = {{19.9, 1990}, {12.345, 1235}, {0.285, 28}, {0.0, 0},
                        {-0.005, -1}, {-19.9, -1990}, {0.015, 2},  {1e10, 1000000000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(centsFromReais(c.reais), c.expected) << c.reais;
  }
  EXPECT_DOUBLE_EQ(toReais(1990), 19.9);
  EXPECT_DOUBLE_EQ(toReais(-5), -0.05);
}

TEST(Money, ResultsThatDoNotFitFailLoudly) {
  const auto expectOutOfRange = [](auto&& fn) {
    try {
      fn();
      ADD_FAILURE() << "no exception";
    } catch (const AppException& e) {
      EXPECT_EQ(e.code(), "MONEY_OUT_OF_RANGE");
      EXPECT_EQ(e.message(), "Valor fora do limite permitido.");
    }
  };
  expectOutOfRange([] { percentOf(INT64_MAX, 10000); });
  expectOutOfRange([] { percentOf(INT64_MIN, -1); });
  expectOutOfRange([] { centsFromReais(1e300); });
  expectOutOfRange([] { centsFromReais(NAN); });
  expectOutOfRange([] { centsFromReais(-INFINITY); });
  expectOutOfRange([] { sumCents({INT64_MAX, 1}); });
  expectOutOfRange([] { applyDiscountBps(INT64_MIN, -10000); });
}

}  // namespace
}  // namespace money_test
}  // namespace pdv
