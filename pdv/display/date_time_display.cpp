#include "pdv/display/date_time_display.h"

#include <cstdio>

namespace pdv {

namespace {

date::local_time<std::chrono::microseconds> toLocal(UtcTime time, const date::time_zone* zone) {
  if (zone == nullptr) {
    return date::local_time<std::chrono::microseconds>{time.time_since_epoch()};
  }
  return zone->to_local(time);
}

date::year_month_day localDate(UtcTime time, const date::time_zone* zone) {
  return date::year_month_day{date::floor<date::days>(toLocal(time, zone))};
}

std::string twoDigits(unsigned a, char separator, unsigned b) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u%c%02u", a % 100, separator, b % 100);
  return text;
}

}  // namespace

std::string DateTimeDisplayExtensions::localTime(UtcTime time, const date::time_zone* zone) {
  const auto local = toLocal(time, zone);
  const auto sinceMidnight = local - date::floor<date::days>(local);
  const auto hms = date::hh_mm_ss<std::chrono::microseconds>{sinceMidnight};
  return twoDigits(static_cast<unsigned>(hms.hours().count()), ':',
                   static_cast<unsigned>(hms.minutes().count()));
}

std::string DateTimeDisplayExtensions::localDateTime(UtcTime time, UtcTime now,
                                                     const date::time_zone* zone) {
  const auto day = localDate(time, zone);
  if (day == localDate(now, zone)) {
    return "Hoje, " + localTime(time, zone);
  }
  if (day == localDate(now - std::chrono::hours(24), zone)) {
    return "Ontem, " + localTime(time, zone);
  }
  return localDateShort(time, zone) + " " + localTime(time, zone);
}

std::string DateTimeDisplayExtensions::localDateShort(UtcTime time, const date::time_zone* zone) {
  const auto day = localDate(time, zone);
  return twoDigits(static_cast<unsigned>(day.day()), '/', static_cast<unsigned>(day.month()));
}

std::string DateTimeDisplayExtensions::timeAgo(UtcTime time, UtcTime now) {
  const auto elapsed = now - time;
  if (elapsed < std::chrono::minutes(1)) {
    return "Agora";
  }
  if (elapsed < std::chrono::hours(1)) {
    return std::to_string(std::chrono::floor<std::chrono::minutes>(elapsed).count()) + "min";
  }
  if (elapsed < std::chrono::hours(24)) {
    return std::to_string(std::chrono::floor<std::chrono::hours>(elapsed).count()) + "h";
  }
  return std::to_string(std::chrono::floor<date::days>(elapsed).count()) + "d";
}

}  // namespace pdv
