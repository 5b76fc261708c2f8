/*
 * Works out cent amounts in 128-bit integers where it can, and narrows to 64 bits only after a
 * range check that throws.
 */
#include "pdv/compose/compose_money.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/utils/cents_math.h"
#include "core/utils/money.h"

namespace pdv::compose {

std::int64_t roundCents(double cents) {
  if (!std::isfinite(cents)) {
    throwMoneyOutOfRange();
  }
  if (auto r = checked::tryToInt64(std::round(cents))) {
    return *r;
  }
  throwMoneyOutOfRange();
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  if (b == 0) {
    throwMoneyOutOfRange();
  }
  // Widened because INT64_MIN / -1 does not fit in 64 bits.
  const checked::Int128 n = a;
  const checked::Int128 d = b;
  checked::Int128 q = n / d;
  // Division truncates toward zero, so an inexact negative quotient is lowered by one: -7 / 2
  // gives -3, then -4.
  if ((n % d != 0) && ((n < 0) != (d < 0))) {
    --q;
  }
  if (q > INT64_MAX || q < INT64_MIN) {
    throwMoneyOutOfRange();
  }
  return static_cast<std::int64_t>(q);
}

std::int64_t portionTotalCents(std::int64_t unitPriceCents, double amount, std::int64_t addonsCents,
                               UnitType unit) {
  const std::int64_t factor = unit.factor();
  const bool perPiece = unit == UnitType::un;
  const double scaled = amount * static_cast<double>(factor);
  if (std::isfinite(scaled) && std::fabs(scaled) < 9e15 &&
      std::fabs(scaled - std::round(scaled)) < 1e-6) {
    // For 0.35 kg at 4990 with 200 of add-ons, 4990 × 350 + 200 × 1000 = 1946500; divided by 1000
    // that is 1946 remainder 500, rounded up to 1947.
    const auto steps = static_cast<checked::Int128>(std::llround(scaled));
    const checked::Int128 n =
        static_cast<checked::Int128>(unitPriceCents) * steps +
        static_cast<checked::Int128>(addonsCents) * (perPiece ? steps : factor);
    checked::Int128 q = n / factor;
    const checked::Int128 r = n % factor;
    if ((r < 0 ? -r : r) * 2 >= factor) {
      q += n < 0 ? -1 : 1;
    }
    if (q > INT64_MAX || q < INT64_MIN) {
      throwMoneyOutOfRange();
    }
    return static_cast<std::int64_t>(q);
  }
  // Amounts finer than a step, or too large for the exact path, are computed in doubles.
  const double m = perPiece ? amount : 1.0;
  return roundCents(static_cast<double>(unitPriceCents) * amount +
                    static_cast<double>(addonsCents) * m);
}

}  // namespace pdv::compose
