#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

// The delivery window chosen in the editor.
struct OrderScheduleWindow {
  UtcTime deliveryStartAt{};
  UtcTime deliveryEndAt{};
  // Local only: the sorted, distinct product ids of the cart when the slot was
  // chosen. Empty after a read and in an order copy, which means "unknown",
  // not "no products".
  std::vector<std::string> productIds;
  // Local only: how many items the slot could still take when it was chosen
  // (none: no limit, or unknown after a read).
  std::optional<std::int64_t> remainingItems;

  static OrderScheduleWindow fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
