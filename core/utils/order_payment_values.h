#pragma once
// The payment values of a whole order. OrderModel exposes them as its own
// members (totalPaidCents, isPaid, …) by forwarding its payments here, so the
// rules can be used and tested without an order around them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/models/order/order_payment.h"
#include "core/utils/utc_time.h"

namespace pdv {

class OrderPaymentValues {
 public:
  // Sum of effectivePaidAmountCents; 0 without payments.
  static std::int64_t totalPaidCents(std::span<const OrderPayment> payments);
  // totalPriceCents − totalPaidCents; negative when more was settled than due.
  static std::int64_t remainingAmountCents(std::int64_t totalPriceCents,
                                           std::span<const OrderPayment> payments);
  // At least one payment and at most 1 cent left to pay (one cent either way
  // is tolerated).
  static bool isPaid(std::int64_t totalPriceCents, std::span<const OrderPayment> payments);
  // At least one payment and more than 1 cent paid beyond the total.
  static bool hasPaymentMismatch(std::int64_t totalPriceCents,
                                 std::span<const OrderPayment> payments);
  static std::int64_t totalChangeCents(std::span<const OrderPayment> payments);
  // Sum of fee.totalCents; a payment without fee or total counts 0.
  static std::int64_t totalPaymentFeesCents(std::span<const OrderPayment> payments);
  // The order (status read with OrderStatusValue::fromString) is not complete
  // and some payment holds it.
  static bool awaitingOnlinePayment(std::string_view orderStatus,
                                    std::span<const OrderPayment> payments);
  // The earliest expiresAt among the payments that hold the order.
  static std::optional<UtcTime> onlinePaymentExpiresAt(std::span<const OrderPayment> payments);
  // Online and with a status other than "paid" (exact); no status holds nothing.
  static bool holdsOrder(const OrderPayment& payment);
};

}  // namespace pdv
