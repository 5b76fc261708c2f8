/*
 * Works out the discount an upsell gives an order line and writes it, with the resulting total,
 * into the line.
 */
#include "core/utils/upsell_discount_utils.h"

#include "core/utils/cents_math.h"

namespace pdv {

std::int64_t upsellLineDiscountCents(const OrderItem& line) {
  if (!line.upsell) {
    return 0;
  }
  if (line.upsell->discountBps) {
    const std::int64_t base = cents::sub(line.subTotalCents, line.addonsLineCents());
    if (base <= 0) {
      return 0;
    }
    // The rate counts in ten-thousandths: 1999 cents at 1000 give 199, not 200.
    return cents::mulDivTruncate(base, *line.upsell->discountBps, 10000);
  }
  return line.upsell->discountAmountCents.value_or(0);
}

bool applyUpsellPricing(OrderItem& line) {
  if (!line.upsell) {
    return false;
  }
  // Both values first, so an out-of-range amount leaves the line untouched.
  const std::int64_t discount = upsellLineDiscountCents(line);
  const std::int64_t total = cents::sub(line.subTotalCents, discount);
  // With a rate set, this stored amount is not read by the next calculation, which starts from the
  // rate again.
  line.upsell->discountAmountCents = discount;
  line.campaign.reset();
  line.isManualDiscount = false;
  line.totalPriceCents = total;
  return true;
}

}  // namespace pdv
