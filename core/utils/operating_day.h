#pragma once

#include <date/tz.h>

#include "core/utils/utc_time.h"

namespace pdv {

// A business day: from `start` (inclusive) to `end` (exclusive), 24 hours.
struct OperatingDayWindow {
  UtcTime start;
  UtcTime end;
};

// Business days that begin at a cut-off hour instead of midnight, so a
// night shift running past midnight stays on one day.
class OperatingDay {
 public:
  OperatingDay() = delete;

  // The business day holding `time`: it starts at `cutoffHour` (clamped to
  // 0-23) of the local date of `time`, or of the date before when `time` is
  // earlier than that.
  static OperatingDayWindow windowFor(UtcTime time, int cutoffHour, const date::time_zone& zone);
  // The same in the device's local zone.
  static OperatingDayWindow windowFor(UtcTime time, int cutoffHour);
};

}  // namespace pdv
