#pragma once
// When a campaign applies: weekdays, a daily window and the IANA zone both
// are read in.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace pdv {

struct CampaignRecurrence {
  // 0 Sunday .. 6 Saturday, 7 every day; empty also means every day.
  std::vector<std::int64_t> days;
  std::string tz;
  // Clock times "HH:MM" or "HHMM"; empty means all day. An end
  // earlier than the start passes midnight.
  std::string start;
  std::string end;

  static CampaignRecurrence fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Weekday numbered 1 (Monday) to 7 (Sunday).
  bool isActiveOnDay(int isoWeekday) const;
  // Both ends included; a window passing midnight is matched on the clock alone,
  // so its early-morning part belongs to the weekday that has already begun.
  bool isActiveAtTime(int hour, int minute) const;
};

}  // namespace pdv
