#pragma once
// The order-level entry points of the totals rules: they gather the inputs of
// computeOrderTotals (core/utils/order_totals.h) from an order and store the
// results on it.

#include <cstdint>

#include "core/models/order/order_model.h"

namespace pdv {

// Sum of the regional marketplace coupons' discounts (absent counts 0); 0
// without the block or its coupons.
std::int64_t queranaFoodCouponCents(const OrderModel& order);

// Writes subTotalCents, discountCents, paymentFeeCents and totalPriceCents of
// the order in place. The workflow runs it last in every repricing.
void recalculateOrderTotals(OrderModel& order);

}  // namespace pdv
