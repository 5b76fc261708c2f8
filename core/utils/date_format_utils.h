#pragma once

#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// Date texts and day bounds in the terminal's local time (TZ honoured).
class DateFormatUtils {
 public:
  DateFormatUtils() = delete;

  // "05/03/2025 14:07" in local time.
  static std::string formatDateTime(UtcTime value);
  // "05/03 14:07" in local time.
  static std::string formatShortDateTime(UtcTime value);
  // Local midnight of the local calendar day the instant falls on. A
  // midnight skipped by a clock change gives the first instant of that day.
  static UtcTime startOfDay(UtcTime value);
  // startOfDay + exactly 86400 s: the exclusive end of the day, which on a
  // day the clock changes is not the next local midnight.
  static UtcTime endOfDay(UtcTime value);
};

}  // namespace pdv
