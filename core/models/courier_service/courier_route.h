#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_enums.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct CourierRouteStop {
  std::string id;
  std::string orderId;  // the delivered order
  std::int64_t position = 0;
  std::optional<double> lat;
  std::optional<double> lng;
  CourierStopStatus status = CourierStopStatus::unknown;
  std::optional<UtcTime> resolvedAt;
  bool farFromAddress = false;  // the outcome was marked away from the address
  std::optional<StopFailureReason> failureReason;
  std::optional<std::string> failureNote;

  static CourierRouteStop fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const CourierRouteStop&) const = default;
};

// A delivery route with its stops in the order received.
struct CourierRoute {
  std::string id;
  std::string storeId;
  std::string courierId;
  std::string courierName;
  CourierRouteStatus status = CourierRouteStatus::unknown;
  std::optional<std::int64_t> plannedM;
  std::optional<std::int64_t> plannedS;
  std::optional<std::int64_t> actualM;
  std::optional<UtcTime> departedAt;
  std::optional<UtcTime> finishedAt;
  UtcTime createdAt;
  std::vector<CourierRouteStop> stops;

  // Fails as a whole on a bad stop.
  static CourierRoute fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const CourierRoute&) const = default;

  std::size_t deliveredCount() const;
};

}  // namespace pdv
