#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/order/order_payment_discount.h"
#include "core/models/order/order_payment_fee.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One payment of an order.
struct OrderPayment {
  std::optional<std::string> id;
  std::optional<std::string> paymentId;            // the store's payment method
  std::string paymentKind;                         // "type": PaymentType wire text as received
  std::optional<std::int64_t> amountRequestCents;  // applied to the order
  std::optional<std::int64_t> amountPaidCents;     // tendered
  std::optional<std::string> brand;
  std::optional<std::string> transaction;
  std::optional<std::string> emvqr;
  std::optional<OrderPaymentFee> fee;
  std::optional<OrderPaymentDiscount> discount;
  bool issueInvoice = false;
  bool online = false;
  std::optional<std::string> provider;
  std::optional<std::string> sellerId;
  std::optional<std::string> paymentName;
  // Online payments: reported by the server only, never sent on the wire.
  std::optional<std::string> status;
  std::optional<UtcTime> paidAt;
  std::optional<UtcTime> expiresAt;

  static OrderPayment fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // The trimmed payment name, or the label of the kind when that is empty.
  std::string displayName() const;
  // What this payment settles of the order. Cash counts the amount applied
  // only, so change never counts as paid.
  std::int64_t effectivePaidAmountCents() const;
  // Cash only: tendered − applied (negative when less was tendered).
  std::int64_t changeCents() const;

 private:
  std::string kindName() const;
};

}  // namespace pdv
