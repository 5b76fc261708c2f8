/*
 * Carries a schedule group between JSON and its struct and tells whether it is open at a given
 * moment. An instant is first turned into local wall time, then compared by weekday and minute
 * with the shifts of the enabled days.
 */
#include "core/models/catalog/schedule_group_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/minutes_since_midnight.h"

namespace pdv {

ScheduleGroupModel ScheduleGroupModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ScheduleGroupModel");
  ScheduleGroupModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.color = r.textOr("color", "");
  out.schedule = r.recordsOr<ScheduleGroupDay>("schedule");
  out.isActive = r.booleanOr("is_active", true);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object ScheduleGroupModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("color", color)
      .records("schedule", schedule)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

bool ScheduleGroupModel::isOpenAt(WallTime time) const {
  // No schedule at all means no restriction. A schedule whose days are all disabled is different:
  // it ends at the final false.
  if (schedule.empty()) {
    return true;
  }
  const auto day = date::floor<date::days>(time);
  const date::hh_mm_ss clock(time - day);
  // Seconds are dropped, so a shift closing at 18:00 still counts as open at 18:00:59.
  const std::int64_t m = clock.hours().count() * 60 + clock.minutes().count();
  const std::int64_t today = date::weekday(day).c_encoding();
  // Adding 6 instead of subtracting 1 avoids a negative value: Sunday 0 gives 6, Saturday.
  const std::int64_t yesterday = (today + 6) % 7;
  for (const auto& entry : schedule) {
    if (!entry.enabled) {
      continue;
    }
    for (const auto& shift : entry.shifts) {
      const auto open = minutesSinceMidnight(shift.open);
      const auto close = minutesSinceMidnight(shift.close);
      // A shift with an unreadable time is skipped, and the other shifts still count.
      if (!open || !close) {
        continue;
      }
      // A close before the open means the shift runs past midnight. Friday (5) 22:00 to 02:00 is
      // 1320 to 120: Friday 23:00 matches as 1380 >= 1320, and Saturday 01:00 matches as 60 <= 120
      // because yesterday is 5. Equal times stay in this first branch and open for that one
      // minute.
      if (*close >= *open) {
        if (entry.day == today && *open <= m && m <= *close) {
          return true;
        }
      } else if ((entry.day == today && m >= *open) || (entry.day == yesterday && m <= *close)) {
        return true;
      }
    }
  }
  return false;
}

// The zone must be applied before the weekday is taken: Monday 01:00 UTC is still Sunday 22:00 at
// UTC-3.
bool ScheduleGroupModel::isOpenAt(UtcTime instant, const date::time_zone& zone) const {
  return isOpenAt(zone.to_local(instant));
}

}  // namespace pdv
