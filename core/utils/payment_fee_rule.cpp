/*
 * Adds a percentage of the base to a fixed fee.
 */
#include "core/utils/payment_fee_rule.h"

#include "core/utils/cents_math.h"
#include "core/utils/money.h"

namespace pdv {

std::int64_t paymentFeeCents(std::optional<std::int64_t> fixedCents,
                             std::optional<std::int64_t> percentBps, std::int64_t baseCents) {
  const std::int64_t fixed = fixedCents.value_or(0);
  const std::int64_t rate = percentBps.value_or(0);
  if (rate < 1) {
    return fixed;
  }
  // A fixed 50 plus 200 bps on a base of 1000 gives 50 + 20 = 70.
  return cents::add(fixed, percentOf(baseCents, rate));
}

}  // namespace pdv
