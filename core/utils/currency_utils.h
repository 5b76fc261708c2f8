#pragma once

#include <cstdint>
#include <string>

namespace pdv {

// Money and percent texts in the Brazilian pattern: "R$", a no-break space
// (U+00A0), digits grouped with ".", "," and exactly two decimals; a negative
// amount shows "-" in front of "R$".
class CurrencyUtils {
 public:
  CurrencyUtils() = delete;

  // 150000 → "R$ 1.500,00"; -1990 → "-R$ 19,90" (the blank is U+00A0).
  static std::string format(std::int64_t cents);
  // The same without the symbol: 12345 → "123,45"; -5 → "-0,05".
  static std::string formatNumber(std::int64_t cents);
  // 1000 → "10%"; 1250 → "12,5%"; 1205 → "12,05%"; -250 → "-2,5%".
  static std::string formatPercentBps(std::int64_t bps);
};

}  // namespace pdv
