/*
 * Converts a schedule's three times between a JSON object and OrderSchedule. Each time is optional
 * on its own, so a schedule may carry any subset of them, and neither direction checks that the
 * start comes before the end.
 */
#include "core/models/order/order_schedule.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderSchedule OrderSchedule::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderSchedule");
  OrderSchedule out;
  out.preparationStartAt = r.optDateTime("preparation_start_at");
  out.deliveryStartAt = r.optDateTime("delivery_start_at");
  out.deliveryEndAt = r.optDateTime("delivery_end_at");
  return out;
}

boost::json::object OrderSchedule::toJson() const {
  return RecordWriter()
      .dateTime("preparation_start_at", preparationStartAt)
      .dateTime("delivery_start_at", deliveryStartAt)
      .dateTime("delivery_end_at", deliveryEndAt)
      .take();
}

}  // namespace pdv
