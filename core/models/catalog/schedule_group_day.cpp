/*
 * Maps one weekday of a schedule group and its shifts to and from JSON.
 */
#include "core/models/catalog/schedule_group_day.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ScheduleGroupDay ScheduleGroupDay::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ScheduleGroupDay");
  ScheduleGroupDay out;
  out.id = r.text("id");
  // A missing day number becomes 0, which counts as Sunday. The missing-flag default below is
  // false, so such a record opens nothing unless it is explicitly enabled.
  out.day = r.integerOr("day", 0);
  out.enabled = r.booleanOr("enabled", false);
  out.shifts = r.recordsOr<ScheduleGroupShift>("shifts");
  return out;
}

boost::json::object ScheduleGroupDay::toJson() const {
  return RecordWriter()
      .text("id", id)
      .integer("day", day)
      .boolean("enabled", enabled)
      .records("shifts", shifts)
      .take();
}

}  // namespace pdv
