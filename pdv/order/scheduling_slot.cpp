/*
 * Converts a booking window between JSON and the struct; both directions use the same four keys,
 * so a key renamed in one must be renamed in the other or a written slot no longer reads back.
 */
#include "pdv/order/scheduling_slot.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

SchedulingSlot SchedulingSlot::fromJson(const boost::json::object& json) {
  RecordReader r(json, "SchedulingSlot");
  SchedulingSlot out;
  out.start = r.dateTime("start");
  out.end = r.dateTime("end");
  out.releaseAt = r.dateTime("release_at");
  out.remainingItems = r.optInteger("remaining_items");
  return out;
}

boost::json::object SchedulingSlot::toJson() const {
  return RecordWriter()
      .dateTime("start", start)
      .dateTime("end", end)
      .dateTime("release_at", releaseAt)
      .integer("remaining_items", remainingItems)
      .take();
}

}  // namespace pdv
