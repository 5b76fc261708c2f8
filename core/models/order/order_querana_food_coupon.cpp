/*
 * Converts one marketplace coupon to and from JSON, using the same keys in both directions.
 */
#include "core/models/order/order_querana_food_coupon.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderQueranaFoodCoupon OrderQueranaFoodCoupon::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderQueranaFoodCoupon");
  OrderQueranaFoodCoupon out;
  // Each key is read as optional, so users of a coupon have to handle any value being absent. The
  // kind and provider are plain text, not checked here against known values.
  out.id = r.optText("id");
  out.externalId = r.optText("external_id");
  out.name = r.optText("name");
  out.kind = r.optText("kind");
  out.code = r.optText("code");
  out.provider = r.optText("provider");
  out.percentBps = r.optInteger("percent_bps");
  out.discountCents = r.optInteger("discount_cents");
  return out;
}

boost::json::object OrderQueranaFoodCoupon::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("external_id", externalId)
      .text("name", name)
      .text("kind", kind)
      .text("code", code)
      .text("provider", provider)
      .integer("percent_bps", percentBps)
      .integer("discount_cents", discountCents)
      .take();
}

}  // namespace pdv
