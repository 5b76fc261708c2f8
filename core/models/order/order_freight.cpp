/*
 * Reads and writes the delivery fee of an order as JSON, copying the price in cents and the time
 * range unchanged.
 */
#include "core/models/order/order_freight.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderFreight OrderFreight::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderFreight");
  OrderFreight out;
  out.id = r.text("freight_id");
  out.name = r.text("name");
  out.priceCents = r.integer("price_cents");
  // The times fall back to 0, so after reading, a missing time and a real 0 look the same; the
  // price has no such fallback.
  out.timeMin = r.integerOr("time_min", 0);
  out.timeMax = r.integerOr("time_max", 0);
  return out;
}

boost::json::object OrderFreight::toJson() const {
  return RecordWriter()
      .text("freight_id", id)
      .text("name", name)
      .integer("price_cents", priceCents)
      .integer("time_min", timeMin)
      .integer("time_max", timeMax)
      .take();
}

}  // namespace pdv
