#pragma once
// The money totals of an order, from its lines and the few blocks that add to
// or take from them. OrderModel's recalculateOrderTotals(order) gathers these
// inputs from the order, calls computeOrderTotals and stores the four results;
// the workflow always runs it last in a repricing.

#include <cstdint>
#include <optional>
#include <span>

#include "core/models/order/order_item.h"
#include "core/models/order/order_payment.h"

namespace pdv {

struct OrderTotalsInput {
  std::span<const OrderItem> lines;
  std::span<const OrderPayment> payments;
  // queranaFoodCouponCents(order): the regional marketplace coupons.
  std::int64_t couponDiscountCents = 0;
  // The service charge block: counted only when it exists and is permitted.
  bool serviceChargePermitted = false;
  std::optional<std::int64_t> serviceChargeFeeCents;
  std::optional<std::int64_t> freightPriceCents;
  std::optional<std::int64_t> ifoodAdditionalFeeCents;
  std::optional<std::int64_t> food99AdditionalFeeCents;
};

struct OrderTotals {
  std::int64_t subTotalCents = 0;               // "sub_total_cents"
  std::optional<std::int64_t> discountCents;    // "discount_cents": nothing below 1
  std::optional<std::int64_t> paymentFeeCents;  // "payment_fee_cents": nothing below 1
  std::int64_t totalPriceCents = 0;             // "total_price_cents", not clamped
};

// Sums the lines' gross values and their campaign (whole line, from the
// per-unit discount), payment-discount and upsell discounts, adds freight,
// marketplace fees, payment fees and the permitted service charge. The lines'
// own totalPriceCents and serviceChargeCents are not read: the same sums
// decide the total whether or not each line's total agrees to the cent.
OrderTotals computeOrderTotals(const OrderTotalsInput& input);

}  // namespace pdv
