#pragma once
// Integer arithmetic for money and quantities that never wraps. Every value
// that arrives from outside (the server, files, the operator) can be huge, so
// a silent wrap-around would turn into a plausible but wrong amount. The
// try* forms report overflow as an empty result; the checked* forms throw
// NumericOverflowError, which the money layer turns into an application error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

class NumericOverflowError : public std::overflow_error {
 public:
  explicit NumericOverflowError(const std::string& operation)
      : std::overflow_error("integer overflow in " + operation) {}
};

namespace checked {

// -Wpedantic rejects the GCC 128-bit type unless it is spelt as an extension.
__extension__ typedef __int128 Int128;

inline std::optional<std::int64_t> tryAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) {
    return std::nullopt;
  }
  return out;
}

inline std::optional<std::int64_t> trySub(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_sub_overflow(a, b, &out)) {
    return std::nullopt;
  }
  return out;
}

inline std::optional<std::int64_t> tryMul(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) {
    return std::nullopt;
  }
  return out;
}

// a / b rounded to the nearest integer, halves away from zero. Empty for a
// zero divisor and for INT64_MIN / -1.
inline std::optional<std::int64_t> tryDivRoundHalfAway(std::int64_t a, std::int64_t b) {
  if (b == 0) {
    return std::nullopt;
  }
  const Int128 n = a;
  const Int128 d = b;
  Int128 q = n / d;
  const Int128 r = n % d;
  const Int128 absR2 = (r < 0 ? -r : r) * 2;
  const Int128 absD = d < 0 ? -d : d;
  if (absR2 >= absD) {
    q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  if (q > INT64_MAX || q < INT64_MIN) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(q);
}

// a * b / c with a 128-bit intermediate, so the product itself never
// overflows; rounded half away from zero. Empty when c is zero or the
// quotient does not fit in 64 bits.
inline std::optional<std::int64_t> tryMulDivRoundHalfAway(std::int64_t a, std::int64_t b,
                                                          std::int64_t c) {
  if (c == 0) {
    return std::nullopt;
  }
  const Int128 n = static_cast<Int128>(a) * b;
  const Int128 d = c;
  Int128 q = n / d;
  const Int128 r = n % d;
  const Int128 absR2 = (r < 0 ? -r : r) * 2;
  const Int128 absD = d < 0 ? -d : d;
  if (absR2 >= absD) {
    q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  if (q > INT64_MAX || q < INT64_MIN) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(q);
}

inline std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
  if (auto r = tryAdd(a, b)) {
    return *r;
  }
  throw NumericOverflowError("addition");
}

inline std::int64_t checkedSub(std::int64_t a, std::int64_t b) {
  if (auto r = trySub(a, b)) {
    return *r;
  }
  throw NumericOverflowError("subtraction");
}

inline std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
  if (auto r = tryMul(a, b)) {
    return *r;
  }
  throw NumericOverflowError("multiplication");
}

inline std::int64_t checkedDivRoundHalfAway(std::int64_t a, std::int64_t b) {
  if (auto r = tryDivRoundHalfAway(a, b)) {
    return *r;
  }
  throw NumericOverflowError("division");
}

inline std::int64_t checkedMulDivRoundHalfAway(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (auto r = tryMulDivRoundHalfAway(a, b, c)) {
    return *r;
  }
  throw NumericOverflowError("multiplication and division");
}

// A real converted to an integer only when it is finite and inside the int64
// range; the plain cast is undefined behaviour outside it.
inline std::optional<std::int64_t> tryToInt64(double value) {
  // 2^63 is exactly representable; every double below it fits.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace checked
}  // namespace pdv
