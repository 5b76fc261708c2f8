#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_enums.h"

namespace pdv {

struct PlannedStop {
  std::string orderId;
  std::int64_t position = 0;
  std::optional<double> lat;  // nothing: the order has no known position
  StopPrecision precision = StopPrecision::none;

  static PlannedStop fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// The server's proposed order of stops for a set of orders.
struct RoutePlan {
  std::vector<PlannedStop> stops;
  std::int64_t plannedM = 0;
  std::int64_t plannedS = 0;
  std::string source;  // which method produced the plan

  static RoutePlan fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
