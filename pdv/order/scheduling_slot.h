#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

#include "core/utils/utc_time.h"

namespace pdv {

// A delivery window the server still takes orders for.
struct SchedulingSlot {
  UtcTime start{};
  UtcTime end{};
  UtcTime releaseAt{};                         // when the order goes to preparation
  std::optional<std::int64_t> remainingItems;  // absent: no limit

  // "start", "end" and "release_at" must be ISO-8601 texts (converted to
  // UTC); "remaining_items", when present, a number truncated to an integer.
  // Anything else throws JsonFormatError.
  static SchedulingSlot fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
