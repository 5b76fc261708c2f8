/*
 * Turns typed digits into Brazilian money text and reads such text back. Typing works on whole
 * minor units: the digits become an int64, are capped at the maximum and printed with integer
 * arithmetic, so no rounding touches an uncapped amount. Doubles enter only through the maximum,
 * formatValue and parse, and are rounded or checked for finiteness there. The formatter keeps no
 * state between edits, and the old value is ignored.
 */
#include "pdv/input/currency_input_formatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utils/text_utils.h"
#include "pdv/input/mask_edit.h"

namespace pdv {

namespace {

// 10^18 is the largest power of ten an int64 holds.
constexpr int kMaxDecimalDigits = 18;

int clampDigits(int decimalDigits) {
  return std::clamp(decimalDigits, 0, kMaxDecimalDigits);
}

// Callers pass a clamped exponent of 0 to 18, which keeps the product within range.
std::uint64_t powerOfTen(int exponent) {
  std::uint64_t out = 1;
  for (int i = 0; i < exponent; ++i) {
    out *= 10;
  }
  return out;
}

std::string groupThousands(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in wherever a multiple of three digits remains: "1234567" gets one at i = 1 (six
    // left) and i = 4 (three left), giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      out.push_back('.');
    }
    out.push_back(digits[i]);
  }
  return out;
}

// Nearest int64, saturating; nothing for NaN.
std::optional<std::int64_t> roundToInt64(double value) {
  if (std::isnan(value)) {
    return std::nullopt;
  }
  // The largest int64 has no exact double, so the upper test uses 2^63 with >=. The lower limit,
  // -2^63, is itself a valid int64 and passes. Without these tests the cast would be undefined for
  // large values.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  const double rounded = std::round(value);
  if (rounded >= kLimit) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (rounded < -kLimit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

CurrencyInputFormatter::CurrencyInputFormatter(std::optional<double> maxValue, int decimalDigits)
    : maxValue_(maxValue), decimalDigits_(clampDigits(decimalDigits)) {}

std::string CurrencyInputFormatter::formatMinorUnits(std::int64_t value, int decimalDigits) {
  const int digits = clampDigits(decimalDigits);
  const std::uint64_t multiplier = powerOfTen(digits);
  // Unsigned magnitude, so the smallest int64 has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The remainder loses its leading zeros and is padded back: -5 with two decimals gives "5", then
  // "05", and the result is "-0,05".
  std::string fraction = std::to_string(magnitude % multiplier);
  if (fraction.size() < static_cast<std::size_t>(digits)) {
    fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
  }
  std::string out = value < 0 ? "-" : "";
  out += groupThousands(magnitude / multiplier);
  out += ',';
  out += fraction;
  return out;
}

TextEditingValue CurrencyInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
  const std::string digits = mask_edit::digitsOf(newValue.text);
  if (digits.empty()) {
    return TextEditingValue::collapsed("", 0);
  }
  std::int64_t value = parseDecimalInt64(digits).value_or(0);
  if (maxValue_) {
    // The maximum is compared in minor units: 10.0 with two decimals becomes 1000, so typing 12345
    // shows "10,00". A negative or NaN maximum acts as zero.
    const auto limit =
        roundToInt64(*maxValue_ * static_cast<double>(powerOfTen(decimalDigits_))).value_or(0);
    value = std::min(value, std::max<std::int64_t>(limit, 0));
  }
  std::string shown = formatMinorUnits(value, decimalDigits_);
  // The text is pure ASCII, so its byte size is also the caret offset in characters.
  const auto end = static_cast<std::int64_t>(shown.size());
  return TextEditingValue::collapsed(std::move(shown), end);
}

std::string CurrencyInputFormatter::formatValue(double value, int decimalDigits) {
  const int digits = clampDigits(decimalDigits);
  const auto minor = roundToInt64(value * static_cast<double>(powerOfTen(digits))).value_or(0);
  return formatMinorUnits(minor, digits);
}

double CurrencyInputFormatter::parse(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) {
    return 0.0;
  }
  std::string plain;
  // Every dot counts as a thousands separator, even where it looks like a decimal point:
  // "1.234,56" becomes "1234.56", but "12.5" becomes "125".
  for (const char c : trimmed) {
    if (c == '.') {
      continue;
    }
    plain.push_back(c == ',' ? '.' : c);
  }
  const auto value = parseDecimalReal(plain);
  return value && std::isfinite(*value) ? *value : 0.0;
}

}  // namespace pdv
