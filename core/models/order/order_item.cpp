/*
 * Reads and writes one order line and derives its money: add-ons, unit prices and campaign
 * discount. Wire input goes through fromWireJson, which parses with fromJson and then converts the
 * prices with adoptWirePricing; toWireJson does the reverse on a JSON copy and leaves the line
 * itself unchanged. fromJson and toJson alone copy amounts without converting them, so the caller
 * must know which pricing form it holds. The derived amounts share the add-on sum, which counts
 * differently for pieces and weighed goods.
 */
#include "core/models/order/order_item.h"

#include <algorithm>

#include "core/exceptions/app_exception.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/cents_math.h"

namespace pdv {

// Stores the amounts as given, so they must already be in the memory form. Members not listed keep
// their defaults: empty optionals, service charge enabled, no manual discount.
OrderItem::OrderItem(std::string id, OrderProduct product, std::int64_t quantity,
                     std::int64_t subTotalCents, std::int64_t totalPriceCents, UtcTime createdAt,
                     UtcTime updatedAt)
    : id(std::move(id)),
      product(std::move(product)),
      quantity(quantity),
      subTotalCents(subTotalCents),
      totalPriceCents(totalPriceCents),
      createdAt(createdAt),
      updatedAt(updatedAt) {}

// No price conversion happens here. isManualDiscount is not read either, so it comes back false.
OrderItem OrderItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderItem");
  OrderItem out;
  out.id = r.text("id");
  out.product = r.record<OrderProduct>("product");
  out.quantity = r.integer("quantity");
  out.complements = r.optRecords<OrderComplement>("complements");
  out.compositions = r.optRecords<OrderItemComposition>("compositions");
  out.compositionsGrouped = r.optRecords<OrderItemCompositionGrouped>("compositions_grouped");
  out.questions = r.optRecords<OrderItemQuestion>("questions");
  out.divider = r.optRecord<OrderDivider>("divider");
  out.combo = r.optRecord<OrderCombo>("combo");
  out.printers = r.optTexts("printers");
  out.observation = r.optText("observation");
  out.enableServiceCharge = r.booleanOr("enable_service_charge", true);
  out.serviceChargeCents = r.optInteger("service_charge_cents");
  out.campaign = r.optRecord<OrderCampaign>("campaign");
  out.paymentDiscountCents = r.optInteger("payment_discount_cents");
  out.upsell = r.optRecord<OrderItemUpsell>("upsell");
  out.statusCurrent = r.optText("status_current");
  out.subTotalCents = r.integer("sub_total_cents");
  out.totalPriceCents = r.integer("total_price_cents");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object OrderItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .record("product", product)
      .integer("quantity", quantity)
      .records("complements", complements)
      .records("compositions", compositions)
      .records("compositions_grouped", compositionsGrouped)
      .records("questions", questions)
      .record("divider", divider)
      .record("combo", combo)
      .texts("printers", printers)
      .text("observation", observation)
      .boolean("enable_service_charge", enableServiceCharge)
      .integer("service_charge_cents", serviceChargeCents)
      .record("campaign", campaign)
      .integer("payment_discount_cents", paymentDiscountCents)
      .record("upsell", upsell)
      .text("status_current", statusCurrent)
      .integer("sub_total_cents", subTotalCents)
      .integer("total_price_cents", totalPriceCents)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

OrderItem OrderItem::fromWireJson(const boost::json::object& json) {
  OrderItem out = fromJson(json);
  try {
    out.adoptWirePricing();
  } catch (const AppException& e) {
    // Just the overflow is reported as a format error of this line; other application errors pass
    // through unchanged.
    if (e.code() != kMoneyOutOfRangeCode) {
      throw;
    }
    RecordReader(json, "OrderItem").fail("total_price_cents", "amounts out of range");
  }
  return out;
}

boost::json::object OrderItem::toWireJson() const {
  boost::json::object json = toJson();
  // Two pieces at 1000 with 300 of add-ons each have a gross of 2600; 600 of add-ons come off,
  // leaving 2000 here and 2600 as the total. The floor keeps the product part from going negative
  // when add-ons exceed the gross.
  json["sub_total_cents"] = std::max<std::int64_t>(0, cents::sub(subTotalCents, addonsLineCents()));
  json["total_price_cents"] = subTotalCents;
  if (campaign && campaign->discountCents) {
    // Assigning to an existing key keeps its position in the object.
    json["campaign"].as_object()["discount_cents"] = campaignLineDiscountCents();
  }
  // The canceled status is left out of the wire form; stable_erase keeps the remaining keys in
  // order, which a plain erase does not.
  if (statusCurrent && *statusCurrent == "canceled") {
    json.stable_erase("status_current");
  }
  return json;
}

// Call once per line read from the wire: a second call would take the net total for the gross and
// subtract the discounts again. The calculations that can throw come before the writes they feed,
// so an overflow leaves the line as it was.
void OrderItem::adoptWirePricing() {
  const std::int64_t wholeLineDiscount =
      campaign && campaign->discountCents ? *campaign->discountCents : 0;
  const std::int64_t upsellDiscount =
      upsell && upsell->discountAmountCents ? *upsell->discountAmountCents : 0;
  const std::int64_t gross = totalPriceCents;
  // Uses the whole-line discount before it is reduced to one unit, so that rounding does not reach
  // the total: 100 off three pieces is stored as 33 each, yet the net drops by the full 100.
  const std::int64_t net = cents::sub(cents::sub(gross, wholeLineDiscount), upsellDiscount);
  // For 1.5 kg, a line discount of 300 becomes 300 × 1000 / 1500 = 200 per kg. A quantity of zero
  // or less keeps the value undivided, and a campaign without a discount ends up with 0.
  if (campaign) {
    // Back to the discount of one unit of amount: d / (quantity / factor).
    campaign->discountCents = quantity > 0
                                  ? cents::mulDivRound(wholeLineDiscount, unit().factor(), quantity)
                                  : wholeLineDiscount;
  }
  subTotalCents = gross;
  totalPriceCents = net;
}

double OrderItem::amount() const {
  return static_cast<double>(quantity) / static_cast<double>(unit().factor());
}

// Two complements at 150 and one group item at 200 give 500. Removed ingredients and questions do
// not affect the sum.
std::int64_t OrderItem::addonsCents() const {
  std::int64_t total = 0;
  if (complements) {
    for (const OrderComplement& c : *complements) {
      total = cents::add(total, cents::mul(c.priceCents, c.quantity));
    }
  }
  if (compositionsGrouped) {
    for (const OrderItemCompositionGrouped& group : *compositionsGrouped) {
      for (const OrderItemCompositionGroupedItem& item : group.items) {
        total = cents::add(total, cents::mul(item.quantity, item.priceCents));
      }
    }
  }
  return total;
}

// With 500 of add-ons, three pieces carry 1500, while a 1.5 kg portion carries 500 whatever its
// weight.
std::int64_t OrderItem::addonsLineCents() const {
  return unit() == UnitType::un ? cents::mul(addonsCents(), quantity) : addonsCents();
}

// Zero for pieces, whose add-ons scale with the quantity and so stay in the unit price.
std::int64_t OrderItem::portionAddonsCents() const {
  return unit() == UnitType::un ? 0 : addonsCents();
}

// Starts from the total after discounts. For 1.5 kg at 3500 with 500 of add-ons, (3500 − 500) ×
// 1000 / 1500 shows 2000 per kg. A quantity of zero or less returns the total, avoiding the
// division.
std::int64_t OrderItem::unitDisplayCents() const {
  if (quantity <= 0) {
    return totalPriceCents;
  }
  // (total − portion add-ons) / (quantity / factor), exact on the scaled value.
  return cents::mulDivRound(cents::sub(totalPriceCents, portionAddonsCents()), unit().factor(),
                            quantity);
}

// List price before discounts; a weighed portion's add-ons are left out because they are not
// charged per kg.
std::int64_t OrderItem::unitListPriceCents() const {
  return unit() == UnitType::un ? cents::add(product.priceCents, addonsCents())
                                : product.priceCents;
}

bool OrderItem::canSplit() const {
  return unit() == UnitType::un && quantity > 1 && !divider && !combo;
}

// True for two or more pieces with some detail to repeat per piece. Empty lists, kept ingredients
// and groups without items do not count.
bool OrderItem::showsEach() const {
  if (unit() != UnitType::un || quantity < 2) {
    return false;
  }
  const bool hasComplement = complements && !complements->empty();
  const bool hasQuestion = questions && !questions->empty();
  const bool hasRemoved =
      compositions && std::any_of(compositions->begin(), compositions->end(),
                                  [](const OrderItemComposition& c) { return c.removed; });
  const bool hasGroupItem =
      compositionsGrouped &&
      std::any_of(compositionsGrouped->begin(), compositionsGrouped->end(),
                  [](const OrderItemCompositionGrouped& g) { return !g.items.empty(); });
  return hasComplement || hasQuestion || hasRemoved || hasGroupItem;
}

std::optional<std::string> OrderItem::eachLabel() const {
  if (!showsEach()) {
    return std::nullopt;
  }
  return "Em cada uma das " + std::to_string(quantity) + ":";
}

// Expects the per-unit discount of the memory form: 200 per kg on 1.5 kg gives 200 × 1500 / 1000 =
// 300. On unconverted wire prices it would apply the quantity twice.
std::int64_t OrderItem::campaignLineDiscountCents() const {
  if (!campaign || !campaign->discountCents) {
    return 0;
  }
  return cents::mulDivRound(*campaign->discountCents, quantity, unit().factor());
}

}  // namespace pdv
