/*
 * Finds the 24-hour business day around an instant by flooring its local time to midnight, adding
 * the cut-off hour and converting back to UTC.
 */
#include "core/utils/operating_day.h"

#include <algorithm>
#include <chrono>

#include "core/utils/local_time_zone.h"

namespace pdv {

OperatingDayWindow OperatingDay::windowFor(UtcTime time, int cutoffHour,
                                           const date::time_zone& zone) {
  using std::chrono::hours;
  const int hour = std::clamp(cutoffHour, 0, 23);
  const auto local = zone.to_local(time);
  const auto cutoff = date::floor<date::days>(local) + hours(hour);
  // A cut-off skipped by a daylight-saving change starts at the change.
  UtcTime start = zone.to_sys(cutoff, date::choose::earliest);
  // With a cut-off of 5, 02:00 on the 10th comes before 05:00 that day, so the window opens on the
  // 9th.
  if (time < start) {
    start -= hours(24);
  }
  return OperatingDayWindow{start, start + hours(24)};
}

OperatingDayWindow OperatingDay::windowFor(UtcTime time, int cutoffHour) {
  return windowFor(time, cutoffHour, localTimeZone());
}

}  // namespace pdv
