/*
 * Answers questions about an order's payments without changing them or keeping state. The paid sum
 * feeds the remaining amount, which decides whether the order is settled, while the mismatch test
 * compares the same sum in the other direction. A separate rule picks out unsettled online
 * payments and drives both the waiting check and the expiry.
 */
#include "core/utils/order_payment_values.h"

#include "core/constants/enums.h"
#include "core/utils/cents_math.h"

namespace pdv {

std::int64_t OrderPaymentValues::totalPaidCents(std::span<const OrderPayment> payments) {
  std::int64_t total = 0;
  for (const OrderPayment& p : payments) {
    total = cents::add(total, p.effectivePaidAmountCents());
  }
  return total;
}

std::int64_t OrderPaymentValues::remainingAmountCents(std::int64_t totalPriceCents,
                                                      std::span<const OrderPayment> payments) {
  return cents::sub(totalPriceCents, totalPaidCents(payments));
}

bool OrderPaymentValues::isPaid(std::int64_t totalPriceCents,
                                std::span<const OrderPayment> payments) {
  // For a total of 1000, 999 paid leaves 1 and counts as paid, 998 leaves 2 and does not. An
  // overpaid order has a negative remainder and is paid too. The empty check keeps a free order
  // without payments from counting as paid.
  return !payments.empty() && remainingAmountCents(totalPriceCents, payments) <= 1;
}

bool OrderPaymentValues::hasPaymentMismatch(std::int64_t totalPriceCents,
                                            std::span<const OrderPayment> payments) {
  // For a total of 1000, 1001 paid is tolerated and 1002 is a mismatch.
  return !payments.empty() && cents::sub(totalPaidCents(payments), totalPriceCents) > 1;
}

std::int64_t OrderPaymentValues::totalChangeCents(std::span<const OrderPayment> payments) {
  std::int64_t total = 0;
  for (const OrderPayment& p : payments) {
    total = cents::add(total, p.changeCents());
  }
  return total;
}

std::int64_t OrderPaymentValues::totalPaymentFeesCents(std::span<const OrderPayment> payments) {
  std::int64_t total = 0;
  for (const OrderPayment& p : payments) {
    if (p.fee && p.fee->totalCents) {
      total = cents::add(total, *p.fee->totalCents);
    }
  }
  return total;
}

bool OrderPaymentValues::holdsOrder(const OrderPayment& payment) {
  return payment.online && payment.status && *payment.status != "paid";
}

bool OrderPaymentValues::awaitingOnlinePayment(std::string_view orderStatus,
                                               std::span<const OrderPayment> payments) {
  // These final statuses end the wait even if a payment still holds the order; other statuses
  // leave the answer to the payments.
  switch (OrderStatusValue::fromString(orderStatus)) {
    case OrderStatusValue::finished:
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return false;
    default:
      break;
  }
  for (const OrderPayment& p : payments) {
    if (holdsOrder(p)) {
      return true;
    }
  }
  return false;
}

std::optional<UtcTime> OrderPaymentValues::onlinePaymentExpiresAt(
    std::span<const OrderPayment> payments) {
  std::optional<UtcTime> earliest;
  for (const OrderPayment& p : payments) {
    // The order status is not consulted here, so a canceled order can still yield an expiry.
    if (holdsOrder(p) && p.expiresAt && (!earliest || *p.expiresAt < *earliest)) {
      earliest = p.expiresAt;
    }
  }
  return earliest;
}

}  // namespace pdv
