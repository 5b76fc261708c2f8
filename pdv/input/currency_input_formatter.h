#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdv/input/text_editing_value.h"

namespace pdv {

// Money and decimal quantities typed as digits from the right: "1", "12",
// "123" show 0,01, 0,12, 1,23. The text is in the Brazilian form, "." between
// thousands and "," before the decimals.
class CurrencyInputFormatter final : public TextInputFormatter {
 public:
  explicit CurrencyInputFormatter(std::optional<double> maxValue = std::nullopt,
                                  int decimalDigits = 2);

  std::optional<double> maxValue() const { return maxValue_; }
  int decimalDigits() const { return decimalDigits_; }

  // Deleting every digit leaves the field empty rather than showing 0,00.
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const override;

  // 1234.5 → "1.234,50". Negative amounts carry a leading "-"; a value that
  // is not a number shows as zero.
  static std::string formatValue(double value, int decimalDigits = 2);
  // "1.234,56" → 1234.56; empty or unreadable text is 0.
  static double parse(std::string_view text);

  // The text of an amount in minor units (123456 → "1.234,56").
  static std::string formatMinorUnits(std::int64_t value, int decimalDigits);

 private:
  std::optional<double> maxValue_;
  int decimalDigits_;
};

}  // namespace pdv
