#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/courier_service/courier_enums.h"
#include "core/utils/utc_time.h"

namespace pdv {

// A courier's shift as the courier board shows it.
struct CourierShiftView {
  std::string shiftId;
  std::string courierId;
  std::string courierName;
  UtcTime startedAt;
  std::optional<UtcTime> endedAt;
  CourierShiftState state = CourierShiftState::unknown;
  std::optional<std::string> routeId;  // the route the courier is on
  std::optional<std::int64_t> delivered;
  std::optional<std::int64_t> total;

  static CourierShiftView fromJson(const boost::json::object& json);
  boost::json::object describe() const;

  bool operator==(const CourierShiftView&) const = default;
};

}  // namespace pdv
