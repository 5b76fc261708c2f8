#pragma once
// A named weekly timetable that gates catalog rows (resource
// "schedule-groups").

#include <date/tz.h>

#include <boost/json/object.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "core/models/catalog/schedule_group_day.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct ScheduleGroupModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::string color = "";
  // Empty means always open.
  std::vector<ScheduleGroupDay> schedule;
  // Carried; the rule ignores it.
  bool isActive = true;
  UtcTime createdAt;
  UtcTime updatedAt;

  static ScheduleGroupModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Wall-clock time whose own weekday, hour and minute are used as they read.
  using WallTime = date::local_time<std::chrono::microseconds>;

  // Both ends of a shift are included; an overnight shift also opens the group
  // on the following weekday up to its close.
  bool isOpenAt(WallTime time) const;
  // The same at an instant seen in the given zone (the terminal's local zone in
  // the app; a fixed zone in tests).
  bool isOpenAt(UtcTime instant, const date::time_zone& zone) const;
};

}  // namespace pdv
