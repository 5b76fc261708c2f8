/*
 * Maps the pick-up time and area code to and from JSON under the same two keys. Both are optional
 * and independent, so either one may be present without the other.
 */
#include "core/models/order/order_takeout.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderTakeout OrderTakeout::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderTakeout");
  OrderTakeout out;
  out.dateTime = r.optDateTime("date_time");
  out.pickupAreaCode = r.optText("pickup_area_code");
  return out;
}

boost::json::object OrderTakeout::toJson() const {
  return RecordWriter()
      .dateTime("date_time", dateTime)
      .text("pickup_area_code", pickupAreaCode)
      .take();
}

}  // namespace pdv
