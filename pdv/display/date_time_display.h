#pragma once
// The fixed display forms of times and dates: every screen shows a time in
// the computer's zone through these and nothing else.

#include <date/tz.h>

#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

struct DateTimeDisplayExtensions {
  // "HH:mm" in `zone`.
  static std::string localTime(UtcTime time, const date::time_zone* zone);
  // "Hoje, HH:mm" on today's local date, "Ontem, HH:mm" on the local date of
  // the moment 24 hours before now, otherwise "dd/MM HH:mm".
  static std::string localDateTime(UtcTime time, UtcTime now, const date::time_zone* zone);
  // "dd/MM" of the local date.
  static std::string localDateShort(UtcTime time, const date::time_zone* zone);
  // Whole units elapsed, rounded down: "Agora", "5min", "3h", "2d". A time in
  // the future is "Agora".
  static std::string timeAgo(UtcTime time, UtcTime now);
};

}  // namespace pdv
