/*
 * Computes an order's subtotal, discount, payment fees and final price from plain inputs, without
 * touching an order. One pass over the lines gathers gross values and discounts; the charges are
 * added afterwards.
 */
#include "core/utils/order_totals.h"

#include "core/utils/cents_math.h"
#include "core/utils/payment_utils.h"

namespace pdv {

OrderTotals computeOrderTotals(const OrderTotalsInput& input) {
  std::int64_t discount = input.couponDiscountCents;
  std::int64_t subTotal = 0;
  for (const OrderItem& line : input.lines) {
    subTotal = cents::add(subTotal, line.subTotalCents);
    if (line.campaign) {
      discount = cents::add(discount, line.campaignLineDiscountCents());
    }
    discount = cents::add(discount, line.paymentDiscountCents.value_or(0));
    if (line.upsell) {
      discount = cents::add(discount, line.upsell->discountAmountCents.value_or(0));
    }
  }

  const std::int64_t service =
      input.serviceChargePermitted ? input.serviceChargeFeeCents.value_or(0) : 0;
  const std::int64_t fees = PaymentUtils::calculateTotalFeesCents(input.payments);

  OrderTotals totals;
  totals.subTotalCents = subTotal;
  // The optionals are for storage; the total below uses the raw sums, so a missing field never
  // alters the price.
  totals.discountCents = discount >= 1 ? std::optional<std::int64_t>(discount) : std::nullopt;
  totals.paymentFeeCents = fees >= 1 ? std::optional<std::int64_t>(fees) : std::nullopt;
  // A subtotal of 5000 with a discount of 500, freight of 700 and fees of 120 gives 4500, 5200 and
  // then 5320.
  std::int64_t total = cents::sub(subTotal, discount);
  total = cents::add(total, input.freightPriceCents.value_or(0));
  total = cents::add(total, input.ifoodAdditionalFeeCents.value_or(0));
  total = cents::add(total, input.food99AdditionalFeeCents.value_or(0));
  total = cents::add(total, fees);
  total = cents::add(total, service);
  totals.totalPriceCents = total;
  return totals;
}

}  // namespace pdv
