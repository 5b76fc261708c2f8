/*
 * Turns integer cents and basis points into display text with integer arithmetic alone. The public
 * formatters write the sign themselves and pass the value through magnitude, so the digit helpers
 * see only unsigned numbers. Both money formats share number, which joins the grouped whole part
 * to two decimals.
 */
#include "core/utils/currency_utils.h"

namespace pdv {

namespace {

constexpr const char* kNoBreakSpace = "\u00A0";

// Negating after the cast to unsigned keeps the smallest int64 defined: -2^63 gives 2^63, while
// negating it as a signed value would overflow.
std::uint64_t magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::string grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes in when the digits left are a multiple of three: in 1500, i = 1 leaves 3, giving
    // 1.500.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      out += '.';
    }
    out += digits[i];
  }
  return out;
}

// Works on the integer cents, which is exactly what rounding the real
// cents / 100 to two decimals gives, without the real's precision limit.
std::string number(std::int64_t cents) {
  const std::uint64_t abs = magnitude(cents);
  const auto fraction = static_cast<unsigned>(abs % 100);
  std::string out = grouped(abs / 100);
  out += ',';
  out += static_cast<char>('0' + fraction / 10);
  out += static_cast<char>('0' + fraction % 10);
  return out;
}

}  // namespace

std::string CurrencyUtils::format(std::int64_t cents) {
  return std::string(cents < 0 ? "-" : "") + "R$" + kNoBreakSpace + number(cents);
}

std::string CurrencyUtils::formatNumber(std::int64_t cents) {
  return std::string(cents < 0 ? "-" : "") + number(cents);
}

std::string CurrencyUtils::formatPercentBps(std::int64_t bps) {
  const std::uint64_t abs = magnitude(bps);
  std::string out = bps < 0 ? "-" : "";
  out += std::to_string(abs / 100);
  if (const auto fraction = static_cast<unsigned>(abs % 100); fraction != 0) {
    out += ',';
    // The tens digit is written even when zero, so 1205 stays 12,05; only a trailing zero is
    // dropped.
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) {
      out += static_cast<char>('0' + fraction % 10);
    }
  }
  out += '%';
  return out;
}

}  // namespace pdv
