/*
 * Turns stored quantities and real amounts into display text. format scales by the unit's factor
 * and goes through formatTyped to formatNumber, while formatLinePrefix chooses between that path
 * and a plain count. All rounding happens in formatNumber, on decimal digits held as characters.
 */
#include "core/utils/quantity_utils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pdv {

std::string QuantityUtils::formatNumber(double amount) {
  if (std::isnan(amount)) {
    return "NaN";
  }
  if (std::isinf(amount)) {
    return amount < 0 ? "-∞" : "∞";
  }
  // Round the shortest decimal form, not the binary value: 1.0015 is meant
  // as 1.0015, whatever bits hold it, and rounds to 1.002.
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::scientific);
  (void)ec;
  const std::string sci(buf, end);
  const auto ePos = sci.find('e');
  // For 1.0015 the text is "1.0015e+00", so digits becomes "10015" and pointPos 1, which splits it
  // into "1" and "0015".
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i) {
    if (sci[i] != '.') {
      digits += sci[i];
    }
  }
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  // Value = 0.digits × 10^(exponent + 1). Lay it out as integer and fraction
  // digits with at least four fraction digits to round at the third.
  const int pointPos = exponent + 1;
  std::string intPart;
  std::string fracPart;
  // 0.05 has the exponent -2, so pointPos is -1 and one zero goes before the digit: "05".
  if (pointPos <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
  } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
    intPart = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
  } else {
    intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
    fracPart = digits.substr(static_cast<std::size_t>(pointPos));
  }
  fracPart.resize(std::max<std::size_t>(fracPart.size(), 4), '0');
  // The fourth digit alone decides, since 5 or more there means at least half of the third place.
  const bool roundUp = fracPart[3] >= '5';
  std::string kept = intPart + fracPart.substr(0, 3);
  if (roundUp) {
    // Integer and fraction digits stand together without a point, so a carry can run through both:
    // 9.9996 is kept as "9999", turns into "0000", gains a leading "1" and is split again into
    // "10" and "000".
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
      kept[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      kept.insert(0, "1");
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  std::string whole = kept.substr(0, kept.size() - 3);
  std::string fraction = kept.substr(kept.size() - 3);
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  // Tested after rounding, so that -0.0004 gives "0" and not "-0".
  const bool isZero = whole.find_first_not_of('0') == std::string::npos && fraction.empty();
  std::string out = amount < 0 && !isZero ? "-" : "";
  out += whole;
  if (!fraction.empty()) {
    out += ',';
    out += fraction;
  }
  return out;
}

std::string QuantityUtils::format(std::int64_t quantity, UnitType unit) {
  return formatTyped(unit, static_cast<double>(quantity) / static_cast<double>(unit.factor()));
}

std::string QuantityUtils::formatTyped(UnitType unit, double amount) {
  return formatNumber(amount) + " " + std::string(unit.label());
}

std::string QuantityUtils::formatAmount(std::int64_t n) {
  return std::to_string(n);
}

std::string QuantityUtils::formatLinePrefix(std::int64_t quantity, UnitType unit) {
  if (unit == UnitType::un) {
    return formatAmount(quantity) + "x";
  }
  return format(quantity, unit);
}

}  // namespace pdv
