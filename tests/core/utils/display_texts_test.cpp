/*
 * Checks the Brazilian display texts for money, percentages and quantities, with a comma before
 * the decimals and, for money, dots between thousands. The tables lean on zeros, negative values
 * and rounding limits, where a sign or digit is easily lost.
 */
#include <gtest/gtest.h>

#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"

namespace pdv {
namespace display_texts_test {
namespace {

// The minus goes before the currency symbol and survives when the whole part is 0, as in -5. The
// magnitude of INT64_MIN does not fit the signed type, so plain negation before formatting would
// overflow.
TEST(CurrencyUtilsTest, FormatInBrazilianPattern) {
  struct Case {
    std::int64_t cents;
    const char* text;
    const char* number;
  };
  // "\u00A0" is the no-break space after the symbol.
  const Case cases[] = {
      {0, "R$\u00A00,00", "0,00"},
      {5, "R$\u00A00,05", "0,05"},
      {99, "R$\u00A00,99", "0,99"},
      {12345, "R$\u00A0123,45", "123,45"},
      {150000, "R$\u00A01.500,00", "1.500,00"},
      {100000000, "R$\u00A01.000.000,00", "1.000.000,00"},
      {-1990, "-R$\u00A019,90", "-19,90"},
      {-1, "-R$\u00A00,01", "-0,01"},
      {-5, "-R$\u00A00,05", "-0,05"},
      {INT64_MIN, "-R$\u00A092.233.720.368.547.758,08", "-92.233.720.368.547.758,08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyUtils::format(c.cents), c.text) << c.cents;
    EXPECT_EQ(CurrencyUtils::formatNumber(c.cents), c.number) << c.cents;
  }
}

// One percent is 100 units. Trailing zeros go but inner ones stay: 1250 gives 12,5% and 1205 gives
// 12,05%.
TEST(CurrencyUtilsTest, FormatPercentBps) {
  struct Case {
    std::int64_t bps;
    const char* text;
  };
  const Case cases[] = {{1000, "10%"},     {1250, "12,5%"}, {1205, "12,05%"},  {5, "0,05%"},
                        {0, "0%"},         {-250, "-2,5%"}, {10, "0,1%"},      {100, "1%"},
                        {10050, "100,5%"}, {-5, "-0,05%"},  {-10000, "-100%"}, {12345, "123,45%"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyUtils::formatPercentBps(c.bps), c.text) << c.bps;
  }
}

TEST(QuantityUtilsTest, TextsWithoutGroupingAndAtMostThreeDecimals) {
  // For kg and l the integer counts thousandths, so 1500 reads as 1,5; g, ml and un are printed as
  // they stand.
  EXPECT_EQ(QuantityUtils::format(1500, UnitType::kg), "1,5 kg");
  EXPECT_EQ(QuantityUtils::format(250, UnitType::g), "250 g");
  EXPECT_EQ(QuantityUtils::format(3, UnitType::un), "3 un");
  EXPECT_EQ(QuantityUtils::format(1000, UnitType::l), "1 L");
  EXPECT_EQ(QuantityUtils::format(1234567, UnitType::ml), "1234567 ml");
  EXPECT_EQ(QuantityUtils::format(1234567, UnitType::kg), "1234,567 kg");
  // Here the amount is already in the unit itself, not in thousandths.
  EXPECT_EQ(QuantityUtils::formatTyped(UnitType::kg, 0.3333), "0,333 kg");
  EXPECT_EQ(QuantityUtils::formatLinePrefix(2, UnitType::un), "2x");
  EXPECT_EQ(QuantityUtils::formatLinePrefix(750, UnitType::kg), "0,75 kg");
  EXPECT_EQ(QuantityUtils::formatLinePrefix(1000, UnitType::kg), "1 kg");
  EXPECT_EQ(QuantityUtils::formatAmount(12000), "12000");

  struct Case {
    double amount;
    const char* text;
  };
  // Halves round away from zero at the third decimal: 0.0005 gives 0,001 and -0.0005 gives -0,001,
  // while -0.0004 becomes 0 and drops its sign. 1.0015 has no exact binary form yet must still
  // round up. 1e20 is beyond a 64-bit integer, so the conversion cannot pass through one.
  const Case numbers[] = {{0, "0"},
                          {0.5, "0,5"},
                          {1.0015, "1,002"},
                          {0.0005, "0,001"},
                          {0.0004, "0"},
                          {2.9995, "3"},
                          {999.9999, "1000"},
                          {-1.5, "-1,5"},
                          {-0.0004, "0"},
                          {-0.0005, "-0,001"},
                          {1e20, "100000000000000000000"},
                          {0.125, "0,125"},
                          {12.3456, "12,346"}};
  for (const auto& c : numbers) {
    EXPECT_EQ(QuantityUtils::formatNumber(c.amount), c.text) << c.amount;
  }
}

}  // namespace
}  // namespace display_texts_test
}  // namespace pdv
