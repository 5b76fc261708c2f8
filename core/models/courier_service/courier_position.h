#pragma once

#include <boost/json/object.hpp>

#include "core/utils/utc_time.h"

namespace pdv {

// The last known position of a route's courier.
struct CourierPosition {
  UtcTime at;
  double lat = 0.0;
  double lng = 0.0;

  static CourierPosition fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
