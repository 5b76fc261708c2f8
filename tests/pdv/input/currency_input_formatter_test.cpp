/*
 * Checks a money field in both directions: digits typed or edited into it become text such as
 * 1.234,56, and such text is parsed back to a double. The edit tests hand a formatter the old and
 * the new field value and read the text and caret it returns. The last test calls the static
 * formatValue and parse, first apart and then chained.
 */
#include "pdv/input/currency_input_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pdv {
namespace currency_input_formatter_test {
namespace {

// Types the digits one by one at the end of the field, the way an operator
// fills a money field, and returns what the field shows after each.
std::vector<std::string> typeDigits(const CurrencyInputFormatter& formatter,
                                    const std::string& digits) {
  std::vector<std::string> shown;
  TextEditingValue value;
  for (const char digit : digits) {
    std::string text = value.text + digit;
    // Read before text is moved in the call below: argument order is unspecified, so a size taken
    // there could be that of an emptied string.
    const auto caret = static_cast<std::int64_t>(text.size());
    // The masked result is the next old value, so separators travel along: 1,23 plus 4 arrives as
    // 1,234, whose digits 1234 show as 12,34.
    value = formatter.formatEditUpdate(value, TextEditingValue::collapsed(std::move(text), caret));
    EXPECT_EQ(value.selectionBase, static_cast<std::int64_t>(value.text.size()));
    EXPECT_EQ(value.selectionExtent, value.selectionBase);
    shown.push_back(value.text);
  }
  return shown;
}

TEST(CurrencyInputFormatter, DigitsFillTheFieldFromTheRight) {
  EXPECT_EQ(typeDigits(CurrencyInputFormatter(), "123456"),
            (std::vector<std::string>{"0,01", "0,12", "1,23", "12,34", "123,45", "1.234,56"}));
  // The fifth digit would make 100,01, above the maximum of 100, so the field shows the maximum.
  EXPECT_EQ(typeDigits(CurrencyInputFormatter(100.0), "10001"),
            (std::vector<std::string>{"0,01", "0,10", "1,00", "10,00", "100,00"}));
  EXPECT_EQ(typeDigits(CurrencyInputFormatter(std::nullopt, 3), "12345"),
            (std::vector<std::string>{"0,001", "0,012", "0,123", "1,234", "12,345"}));
  EXPECT_EQ(typeDigits(CurrencyInputFormatter(0.5), "9"), (std::vector<std::string>{"0,09"}));
  EXPECT_EQ(typeDigits(CurrencyInputFormatter(0.05), "9"), (std::vector<std::string>{"0,05"}));
}

TEST(CurrencyInputFormatter, EditsThatAreNotTypingAtTheEnd) {
  const CurrencyInputFormatter formatter;
  struct Case {
    const char* what;
    const char* edited;
    const char* shown;
  };
  // Digits are read as cents: 1.24,56 gives 12456 and so 124,56. With no digit left the field is
  // empty, not 0,00.
  const Case cases[] = {
      {"every digit deleted", "", ""},
      {"only separators left", ",", ""},
      {"a digit deleted in the middle", "1.24,56", "124,56"},
      {"leading zeros", "0,001", "0,01"},
      {"letters and signs are ignored", "-R$ 1a2", "0,12"},
      {"too many digits for 64 bits read as zero", "99999999999999999999", "0,00"},
      {"the largest amount", "9223372036854775807", "92.233.720.368.547.758,07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextEditingValue out = formatter.formatEditUpdate(
        TextEditingValue::collapsed("1.234,56", 8), TextEditingValue::collapsed(c.edited, 1));
    EXPECT_EQ(out.text, c.shown);
    EXPECT_EQ(out.selectionBase, static_cast<std::int64_t>(out.text.size()));
  }
}

TEST(CurrencyInputFormatter, FormatsAndParsesTheBrazilianMoneyText) {
  struct Format {
    double value;
    int decimals;
    const char* text;
  };
  // Rounding can carry, as 999.999 becomes 1.000,00. 1e25 stops at the largest 64-bit count of
  // cents, and 0 decimals still leaves one digit after the comma.
  const Format formats[] = {
      {1234.5, 2, "1.234,50"},   {0, 2, "0,00"},
      {0.005, 2, "0,01"},        {1234567.891, 2, "1.234.567,89"},
      {999.999, 2, "1.000,00"},  {12.3456, 3, "12,346"},
      {-1234.5, 2, "-1.234,50"}, {1e25, 2, "92.233.720.368.547.758,07"},
      {std::nan(""), 2, "0,00"}, {5, 0, "5,0"},
  };
  for (const auto& f : formats) {
    EXPECT_EQ(CurrencyInputFormatter::formatValue(f.value, f.decimals), f.text) << f.value;
  }

  struct Parse {
    const char* text;
    double value;
  };
  // Dots are dropped as grouping and one comma may start the decimals. Text that is not a finite
  // number as a whole gives 0, so the R$ that the field ignores while typing spoils the value
  // here.
  const Parse parses[] = {
      {"1.234,56", 1234.56},  {"", 0},          {"abc", 0},       {"0,01", 0.01},
      {"1.000.000", 1000000}, {" 12,5 ", 12.5}, {"-3,25", -3.25}, {"1,2,3", 0},
      {"R$ 10,00", 0},        {"1e400", 0},     {"NaN", 0},
  };
  for (const auto& p : parses) {
    EXPECT_DOUBLE_EQ(CurrencyInputFormatter::parse(p.text), p.value) << '"' << p.text << '"';
  }
  for (const double value : {0.0, 0.01, 12.34, 1234.56, 98765432.1}) {
    EXPECT_DOUBLE_EQ(CurrencyInputFormatter::parse(CurrencyInputFormatter::formatValue(value)),
                     value);
  }
}

}  // namespace
}  // namespace currency_input_formatter_test
}  // namespace pdv
