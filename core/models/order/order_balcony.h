#pragma once

#include <boost/json/object.hpp>
#include <cstdint>

namespace pdv {

// The preparation window promised at the counter, in minutes since the order
// was created; the board counts a counter or takeout order late past timeMax.
struct OrderBalcony {
  std::int64_t timeMin = 0;
  std::int64_t timeMax = 0;

  static OrderBalcony fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
