/*
 * Maps the scheduling data of an order to and from JSON, with one key per field and the same keys
 * in both directions.
 */
#include "core/models/order/order_scheduling.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderScheduling OrderScheduling::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderScheduling");
  OrderScheduling out;
  out.deliveryStartAt = r.dateTime("delivery_start_at");
  out.deliveryEndAt = r.dateTime("delivery_end_at");
  out.releaseAt = r.dateTime("release_at");
  // The one time read as optional: it stays empty for an order that has not been released yet.
  out.releasedAt = r.optDateTime("released_at");
  // 0 is the fallback count passed to the reader.
  out.itemCount = r.integerOr("item_count", 0);
  return out;
}

boost::json::object OrderScheduling::toJson() const {
  return RecordWriter()
      .dateTime("delivery_start_at", deliveryStartAt)
      .dateTime("delivery_end_at", deliveryEndAt)
      .dateTime("release_at", releaseAt)
      .dateTime("released_at", releasedAt)
      .integer("item_count", itemCount)
      .take();
}

}  // namespace pdv
