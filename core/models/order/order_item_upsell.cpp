/*
 * Converts an accepted upsell offer to and from JSON, with both directions naming the same keys so
 * that an offer can be written and read back.
 */
#include "core/models/order/order_item_upsell.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderItemUpsell OrderItemUpsell::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderItemUpsell");
  OrderItemUpsell out;
  out.upsellId = r.text("upsell_id");
  out.name = r.text("name");
  out.offerId = r.text("offer_id");
  out.offerTitle = r.text("offer_title");
  // The discounts and the quantity limit stay optional, so an absent value is not mistaken for a
  // real 0.
  out.discountBps = r.optInteger("discount_bps");
  out.discountAmountCents = r.optInteger("discount_amount_cents");
  out.maxQuantity = r.optInteger("max_quantity");
  return out;
}

boost::json::object OrderItemUpsell::toJson() const {
  return RecordWriter()
      .text("upsell_id", upsellId)
      .text("name", name)
      .text("offer_id", offerId)
      .text("offer_title", offerTitle)
      .integer("discount_bps", discountBps)
      .integer("discount_amount_cents", discountAmountCents)
      .integer("max_quantity", maxQuantity)
      .take();
}

}  // namespace pdv
