/*
 * Reads and writes the two delivery times of a chosen window, using the same two keys in both
 * directions.
 */
#include "core/models/order/order_schedule_window.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderScheduleWindow OrderScheduleWindow::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderScheduleWindow");
  OrderScheduleWindow out;
  out.deliveryStartAt = r.dateTime("delivery_start_at");
  out.deliveryEndAt = r.dateTime("delivery_end_at");
  // productIds and remainingItems are not touched here and keep their defaults, so writing a
  // window and reading it back drops them.
  return out;
}

boost::json::object OrderScheduleWindow::toJson() const {
  return RecordWriter()
      .dateTime("delivery_start_at", deliveryStartAt)
      .dateTime("delivery_end_at", deliveryEndAt)
      .take();
}

}  // namespace pdv
