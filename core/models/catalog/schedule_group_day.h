#pragma once
// One weekday of a schedule group.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/catalog/schedule_group_shift.h"

namespace pdv {

struct ScheduleGroupDay {
  std::string id;
  // 0 Sunday .. 6 Saturday; any other number never matches.
  std::int64_t day = 0;
  // A disabled day opens nothing, not even the next-day part of its
  // overnight shifts.
  bool enabled = false;
  std::vector<ScheduleGroupShift> shifts;

  static ScheduleGroupDay fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
