/*
 * Converts UTC instants to the local zone, either to print them or to find the bounds of a day.
 * Both public formatters go through one helper that differs only in the year, and endOfDay builds
 * on startOfDay. The zone is asked for on each call and not kept here.
 */
#include "core/utils/date_format_utils.h"

#include <date/date.h>

#include <cstdio>

#include "core/utils/local_time_zone.h"

namespace pdv {

namespace {

using std::chrono::microseconds;

std::string format(UtcTime value, bool withYear) {
  const auto local = localTimeZone().to_local(value);
  // Flooring rounds down before 1970 too, so the time of day left over is never negative.
  const auto day = date::floor<date::days>(local);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<microseconds> time{local - day};
  char buf[48];
  if (withYear) {
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  } else {
    std::snprintf(buf, sizeof buf, "%02u/%02u %02d:%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()));
  }
  return buf;
}

}  // namespace

std::string DateFormatUtils::formatDateTime(UtcTime value) {
  return format(value, true);
}

std::string DateFormatUtils::formatShortDateTime(UtcTime value) {
  return format(value, false);
}

UtcTime DateFormatUtils::startOfDay(UtcTime value) {
  const auto& zone = localTimeZone();
  const auto localDay = date::floor<date::days>(zone.to_local(value));
  const date::local_time<microseconds> midnight{localDay};
  // A local midnight can occur twice or not at all when the clock changes. Without a choice to_sys
  // throws in both cases; earliest takes the first of two.
  return zone.to_sys(midnight, date::choose::earliest);
}

UtcTime DateFormatUtils::endOfDay(UtcTime value) {
  return startOfDay(value) + std::chrono::seconds{86400};
}

}  // namespace pdv
