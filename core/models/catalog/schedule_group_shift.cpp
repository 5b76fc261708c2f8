/*
 * Reads a shift from JSON and writes it back under the same three keys; the open and close times
 * pass through as plain text, neither parsed nor compared here.
 */
#include "core/models/catalog/schedule_group_shift.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ScheduleGroupShift ScheduleGroupShift::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ScheduleGroupShift");
  ScheduleGroupShift out;
  out.id = r.text("id");
  out.open = r.text("open");
  out.close = r.text("close");
  return out;
}

boost::json::object ScheduleGroupShift::toJson() const {
  return RecordWriter().text("id", id).text("open", open).text("close", close).take();
}

}  // namespace pdv
