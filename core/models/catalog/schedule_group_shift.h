#pragma once
// An opening interval of one weekday. A close earlier than the open runs
// past midnight into the next day.

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

struct ScheduleGroupShift {
  std::string id;
  std::string open;
  std::string close;

  static ScheduleGroupShift fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
