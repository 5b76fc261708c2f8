#pragma once
// The rows of the checkout's money summary ("Resumo"), worked out from the
// order alone so the view only draws them and redraws the ones that
// changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/models/order/order_querana_food_coupon.h"
#include "pdv/editor/checkout_payment_rules.h"

namespace pdv {

enum class SummaryRowStyle { plain, emphasised, small };

struct OrderSummaryRow {
  // Identifies the row across rebuilds ("subtotal", "coupon:1", …).
  std::string key;
  std::string label;
  std::string value;
  SummaryRowStyle style = SummaryRowStyle::plain;
  // Absent: the theme's text colour; "total" rows use the primary colour.
  std::optional<PaymentTone> tone;
  friend bool operator==(const OrderSummaryRow&, const OrderSummaryRow&) = default;
};

// The service-charge switch row of an open order.
struct ServiceChargeSwitch {
  std::string label;  // "Taxa de serviço (10%)"
  std::string value;  // the fee, shown on or off
  bool on = false;
  friend bool operator==(const ServiceChargeSwitch&, const ServiceChargeSwitch&) = default;
};

struct OrderSummary {
  // Above the divider: subtotal, discounts, freight, fees, service charge.
  std::vector<OrderSummaryRow> charges;
  // Where the switch stands among the charges (it comes last of them).
  std::optional<ServiceChargeSwitch> serviceChargeSwitch;
  OrderSummaryRow total;
  // "Sem o desconto: R$ …" under the total.
  std::optional<std::string> withoutDiscount;
  // Paid, change, remaining, excess.
  std::vector<OrderSummaryRow> payments;
  friend bool operator==(const OrderSummary&, const OrderSummary&) = default;
};

OrderSummary orderSummary(const OrderModel& order, bool excess);

// "Desconto Cupom (loja)", "Desconto querana food", "Desconto".
std::string summaryCouponLabel(const OrderQueranaFoodCoupon& coupon);

}  // namespace pdv
