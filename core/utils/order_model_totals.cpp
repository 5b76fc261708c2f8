/*
 * Bridges the order model and the pure totals computation: it sums the coupons, copies the
 * optional blocks into an input, computes, then writes four results back. Blocks missing from the
 * order leave their input at its default, which adds nothing.
 */
#include "core/utils/order_model_totals.h"

#include "core/utils/cents_math.h"
#include "core/utils/order_totals.h"

namespace pdv {

std::int64_t queranaFoodCouponCents(const OrderModel& order) {
  std::int64_t total = 0;
  if (order.queranaFood && order.queranaFood->coupons) {
    for (const OrderQueranaFoodCoupon& coupon : *order.queranaFood->coupons) {
      total = cents::add(total, coupon.discountCents.value_or(0));
    }
  }
  return total;
}

void recalculateOrderTotals(OrderModel& order) {
  OrderTotalsInput input;
  // The spans only view the order's own lists, so these must not be resized before
  // computeOrderTotals returns.
  input.lines = order.items;
  if (order.payments) {
    input.payments = *order.payments;
  }
  input.couponDiscountCents = queranaFoodCouponCents(order);
  if (order.serviceCharge) {
    input.serviceChargePermitted = order.serviceCharge->isPermitted;
    // The fee is passed even when not permitted; computeOrderTotals ignores it then.
    input.serviceChargeFeeCents = order.serviceCharge->feeCents;
  }
  if (order.freight) {
    input.freightPriceCents = order.freight->priceCents;
  }
  if (order.ifood) {
    input.ifoodAdditionalFeeCents = order.ifood->totalAdditionalFeeCents;
  }
  if (order.food99) {
    input.food99AdditionalFeeCents = order.food99->totalAdditionalFeeCents;
  }
  const OrderTotals totals = computeOrderTotals(input);
  order.subTotalCents = totals.subTotalCents;
  order.discountCents = totals.discountCents;
  order.paymentFeeCents = totals.paymentFeeCents;
  order.totalPriceCents = totals.totalPriceCents;
}

}  // namespace pdv
