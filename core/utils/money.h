#pragma once
// Money is an integer number of cents, percentages integer basis points
// (10000 = 100 %). Reais appear only at the edges (input fields, print
// payloads). Every rounding to whole cents here goes half away from zero.
//
// None of these functions wraps around: a result that does not fit in 64
// bits, or a real that is not finite, throws AppException with the code
// "MONEY_OUT_OF_RANGE".

#include <cstdint>
#include <initializer_list>
#include <span>

namespace pdv {

inline constexpr const char* kMoneyOutOfRangeCode = "MONEY_OUT_OF_RANGE";

// Throws the AppException above.
[[noreturn]] void throwMoneyOutOfRange();

// reais × 100 on the stored floating-point value, rounded half away from
// zero: 19.9 → 1990, 12.345 → 1235, 0.285 → 28.
std::int64_t centsFromReais(double reais);

double toReais(std::int64_t cents);

// (amount × bps) / 10000 rounded half away from zero: (999, 250) → 25,
// (5, 5000) → 3, (-5, 5000) → -3.
std::int64_t percentOf(std::int64_t amountCents, std::int64_t bps);

// amount − percentOf(amount, bps).
std::int64_t applyDiscountBps(std::int64_t amountCents, std::int64_t bps);

std::int64_t sumCents(std::span<const std::int64_t> cents);
inline std::int64_t sumCents(std::initializer_list<std::int64_t> cents) {
  return sumCents(std::span<const std::int64_t>(cents.begin(), cents.size()));
}

}  // namespace pdv
