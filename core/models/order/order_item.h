#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_campaign.h"
#include "core/models/order/order_combo.h"
#include "core/models/order/order_complement.h"
#include "core/models/order/order_divider.h"
#include "core/models/order/order_item_composition.h"
#include "core/models/order/order_item_composition_grouped.h"
#include "core/models/order/order_item_question.h"
#include "core/models/order/order_item_upsell.h"
#include "core/models/order/order_product.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One line of an order. The line lives in two pricing forms:
//
// - in memory (the stored form): subTotalCents is the gross line value with
//   add-ons, totalPriceCents the value after the campaign/manual discount and
//   the upsell discount, and campaign->discountCents the discount of ONE unit
//   of amount();
// - on the wire: "sub_total_cents" is the product part without add-ons,
//   "total_price_cents" the gross value, and the campaign's "discount_cents"
//   the discount of the whole line.
//
// toWireJson() produces the wire form; adoptWirePricing() turns a line read
// from the wire back into the memory form. Money derived here is checked:
// a value that does not fit in 64 bits throws AppException
// (MONEY_OUT_OF_RANGE), never wraps.
struct OrderItem {
  std::string id;
  OrderProduct product;
  std::int64_t quantity = 0;  // scaled by the unit factor: 1.5 kg is 1500
  std::optional<std::vector<OrderComplement>> complements;
  std::optional<std::vector<OrderItemComposition>> compositions;
  std::optional<std::vector<OrderItemCompositionGrouped>> compositionsGrouped;
  std::optional<std::vector<OrderItemQuestion>> questions;
  std::optional<OrderDivider> divider;
  std::optional<OrderCombo> combo;
  std::optional<std::vector<std::string>> printers;  // carried only
  std::optional<std::string> observation;
  bool enableServiceCharge = true;
  std::optional<std::int64_t> serviceChargeCents;
  std::optional<OrderCampaign> campaign;
  std::optional<std::int64_t> paymentDiscountCents;
  std::optional<OrderItemUpsell> upsell;
  // Local only: the campaign block holds a discount the operator typed, so the
  // campaign repricing leaves it alone and the payment-method discount treats
  // the line as not discounted by a campaign.
  bool isManualDiscount = false;
  std::optional<std::string> statusCurrent;
  std::int64_t subTotalCents = 0;
  std::int64_t totalPriceCents = 0;
  UtcTime createdAt{};
  UtcTime updatedAt{};

  OrderItem() = default;
  OrderItem(std::string id, OrderProduct product, std::int64_t quantity, std::int64_t subTotalCents,
            std::int64_t totalPriceCents, UtcTime createdAt, UtcTime updatedAt);

  static OrderItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Reads a line in its wire form and turns it into the memory form. A wire
  // line whose amounts cannot be converted without overflowing fails like any
  // other format error.
  static OrderItem fromWireJson(const boost::json::object& json);
  boost::json::object toWireJson() const;
  // Turns a line read from the wire into the memory form, in place.
  void adoptWirePricing();

  UnitType unit() const { return product.unit(); }
  // quantity / factor of the unit, as a real (1500 of "KG" is 1.5).
  double amount() const;
  // Add-ons of one portion: complements plus chosen group items.
  std::int64_t addonsCents() const;
  // Add-ons of the whole line: per piece for "UN", once for weighed units.
  std::int64_t addonsLineCents() const;
  // Price per unit to show, add-ons of a weighed portion taken out first.
  std::int64_t unitDisplayCents() const;
  std::int64_t unitListPriceCents() const;
  bool canSplit() const;
  bool showsEach() const;
  // "Em cada uma das 3:" when showsEach(), else nothing.
  std::optional<std::string> eachLabel() const;

  // The whole-line campaign discount: round(discountCents × amount), computed
  // exactly on the scaled quantity. 0 without campaign or discount.
  std::int64_t campaignLineDiscountCents() const;

 private:
  std::int64_t portionAddonsCents() const;
};

}  // namespace pdv
