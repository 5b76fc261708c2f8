#pragma once
// The summary and receipt rows the marketplace blocks give: the 99Food fees,
// the iFood sponsored discounts and the regional marketplace coupons, with
// their labels. Amounts are as stored (positive); the screens show discount
// rows as negative values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/order/order_food99.h"
#include "core/models/order/order_ifood.h"
#include "core/models/order/order_querana_food.h"

namespace pdv {

struct MarketplaceRow {
  std::string label;
  std::int64_t amountCents = 0;
};

class MarketplaceRows {
 public:
  // "service" "Taxa de serviço 99", "small_order" "Taxa de pedido mínimo 99",
  // "tip" "Gorjeta", "meal_top_up" "Complemento de valor mínimo 99", any
  // other kind "Taxa adicional 99". Kinds compare exactly.
  static std::string food99FeeLabel(std::string_view kind);
  // One row per itemised fee of 1 cent or more. Without any, one row
  // "Taxa adicional 99" for a total of 1 cent or more.
  static std::vector<MarketplaceRow> food99FeeRows(const OrderFood99& block);
  // 0 "Retirada", 1 "Entrega pela 99", 2 "Entrega própria"; nothing else.
  static std::optional<std::string> food99DeliveryTypeLabel(std::optional<std::int64_t> type);

  // "Desconto " + the sponsor's name trimmed and in lower case; "Desconto"
  // for an absent or blank name.
  static std::string ifoodSponsorshipLabel(const std::optional<std::string>& name);
  // One row per sponsorship of 1 cent or more, benefits in order.
  static std::vector<MarketplaceRow> ifoodDiscountRows(const OrderIfood& block);

  // From the trimmed name and the provider ("store" "loja", "marketplace"
  // "querana food"): "Desconto NAME (PROVIDER)", "Desconto NAME",
  // "Desconto PROVIDER" or "Desconto".
  static std::string queranaFoodCouponLabel(const OrderQueranaFoodCoupon& coupon);
  // One row per coupon with a discount of 1 cent or more.
  static std::vector<MarketplaceRow> queranaFoodDiscountRows(const OrderQueranaFood& block);
};

}  // namespace pdv
