#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// iFood pick-up data: when and where the customer collects the order.
struct OrderTakeout {
  std::optional<UtcTime> dateTime;
  std::optional<std::string> pickupAreaCode;

  static OrderTakeout fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
