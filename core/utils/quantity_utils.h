#pragma once

#include <cstdint>
#include <string>

#include "core/constants/enums.h"

namespace pdv {

// Quantity texts: numbers as "0.###" with a decimal comma (at most three
// decimals, trailing zeros dropped, no grouping, rounded half away from zero
// on the number's shortest decimal form), then a blank and the unit's label.
class QuantityUtils {
 public:
  QuantityUtils() = delete;

  // The stored (scaled) quantity in its unit: (1500, KG) → "1,5 kg".
  static std::string format(std::int64_t quantity, UnitType unit);
  // An amount in real units: (KG, 0.3333) → "0,333 kg".
  static std::string formatTyped(UnitType unit, double amount);
  // A whole number, no unit.
  static std::string formatAmount(std::int64_t n);
  // The prefix of a line: "2x" for units, "0,75 kg" for any other unit.
  static std::string formatLinePrefix(std::int64_t quantity, UnitType unit);
  // The bare "0.###" text of a real.
  static std::string formatNumber(double amount);
};

}  // namespace pdv
