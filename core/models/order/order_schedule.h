#pragma once

#include <boost/json/object.hpp>
#include <optional>

#include "core/utils/utc_time.h"

namespace pdv {

// The window of a scheduled iFood order.
struct OrderSchedule {
  std::optional<UtcTime> preparationStartAt;
  std::optional<UtcTime> deliveryStartAt;
  std::optional<UtcTime> deliveryEndAt;

  static OrderSchedule fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
