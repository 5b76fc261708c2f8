#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// One weekly window of a sales channel. The texts are kept as the server sent
// them; the helpers below say how the schedule evaluation understands them.
struct StoreOpeningHour {
  std::string id;
  std::string day;    // English weekday name, any case
  std::string open;   // "18:00" in the store's zone
  std::string close;  // same form; at or before `open` means the next day

  static StoreOpeningHour fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // ISO weekday (monday 1 … sunday 7); nothing for a name outside the week.
  std::optional<int> isoWeekday() const { return isoWeekdayOf(day); }
  std::optional<int> openMinutes() const { return clockMinutes(open); }
  std::optional<int> closeMinutes() const { return clockMinutes(close); }
  // A window with an unreadable day or time is ignored by the evaluation.
  bool isUsable() const { return isoWeekday() && openMinutes() && closeMinutes(); }
  // Closing at or before the opening time runs into the next day (18:00 to
  // 18:00 is a whole day).
  bool passesMidnight() const;

  static std::optional<int> isoWeekdayOf(std::string_view dayName);
  // Minutes since midnight of "H:MM" (extra ":" pieces ignored), hour 0-23
  // and minute 0-59; nothing otherwise ("24:00", "18h").
  static std::optional<int> clockMinutes(std::string_view text);
};

}  // namespace pdv
