#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

#include "core/utils/utc_time.h"

namespace pdv {

// The data of a scheduled order: its delivery window, when it goes to
// production, when it went, and its load against the slot's capacity.
struct OrderScheduling {
  UtcTime deliveryStartAt{};
  UtcTime deliveryEndAt{};
  UtcTime releaseAt{};
  std::optional<UtcTime> releasedAt;
  std::int64_t itemCount = 0;

  static OrderScheduling fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
