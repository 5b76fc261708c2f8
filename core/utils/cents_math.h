#pragma once
// Checked cent arithmetic for the pricing rules. Every operand can come from
// outside (a synced order, a snapshot file), so a sum or product that does not
// fit in 64 bits throws AppException (MONEY_OUT_OF_RANGE) instead of wrapping
// into a plausible but wrong amount. Products are taken on a 128-bit
// intermediate so a ratio such as price × quantity / factor stays exact.

#include <cstdint>

#include "base/numeric/checked.h"
#include "core/utils/money.h"

namespace pdv::cents {

inline std::int64_t add(std::int64_t a, std::int64_t b) {
  if (auto r = checked::tryAdd(a, b)) {
    return *r;
  }
  throwMoneyOutOfRange();
}

inline std::int64_t sub(std::int64_t a, std::int64_t b) {
  if (auto r = checked::trySub(a, b)) {
    return *r;
  }
  throwMoneyOutOfRange();
}

inline std::int64_t mul(std::int64_t a, std::int64_t b) {
  if (auto r = checked::tryMul(a, b)) {
    return *r;
  }
  throwMoneyOutOfRange();
}

// a × b / c rounded half away from zero; c must not be 0.
inline std::int64_t mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (auto r = checked::tryMulDivRoundHalfAway(a, b, c)) {
    return *r;
  }
  throwMoneyOutOfRange();
}

// a × b / c with the fraction dropped (toward zero); c must not be 0.
inline std::int64_t mulDivTruncate(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) {
    throwMoneyOutOfRange();
  }
  const checked::Int128 q = static_cast<checked::Int128>(a) * b / c;
  if (q > INT64_MAX || q < INT64_MIN) {
    throwMoneyOutOfRange();
  }
  return static_cast<std::int64_t>(q);
}

}  // namespace pdv::cents
