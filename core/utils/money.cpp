/*
 * Does money arithmetic through checked helpers that give an empty result when a value does not
 * fit, and turns each such result into the same exception.
 */
#include "core/utils/money.h"

#include <cmath>

#include "base/numeric/checked.h"
#include "core/exceptions/app_exception.h"

namespace pdv {

void throwMoneyOutOfRange() {
  throw AppException("Valor fora do limite permitido.", kMoneyOutOfRangeCode);
}

namespace {

std::int64_t roundToInt64(double value) {
  if (auto result = checked::tryToInt64(std::round(value))) {
    return *result;
  }
  throwMoneyOutOfRange();
}

}  // namespace

std::int64_t centsFromReais(double reais) {
  return roundToInt64(reais * 100.0);
}

double toReais(std::int64_t cents) {
  return static_cast<double>(cents) / 100.0;
}

std::int64_t percentOf(std::int64_t amountCents, std::int64_t bps) {
  // The product itself must fit in 64 bits: 10^16 cents at 1000 bps throws, although the share
  // would be only 10^15.
  const auto product = checked::tryMul(amountCents, bps);
  if (!product) {
    throwMoneyOutOfRange();
  }
  // The share is computed on the real quotient, as every terminal and the
  // server do, so results agree to the cent.
  return roundToInt64(static_cast<double>(*product) / 10000.0);
}

std::int64_t applyDiscountBps(std::int64_t amountCents, std::int64_t bps) {
  // Subtracting the rounded share makes both parts add up to the amount: 999 at 250 bps gives 25
  // and 974.
  if (auto result = checked::trySub(amountCents, percentOf(amountCents, bps))) {
    return *result;
  }
  throwMoneyOutOfRange();
}

std::int64_t sumCents(std::span<const std::int64_t> cents) {
  std::int64_t total = 0;
  for (const std::int64_t value : cents) {
    // Each partial sum is checked, so an overflow midway throws even if later negative values
    // would bring the total back. An empty span gives 0.
    auto next = checked::tryAdd(total, value);
    if (!next) {
      throwMoneyOutOfRange();
    }
    total = *next;
  }
  return total;
}

}  // namespace pdv
