#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

// One itemised 99Food additional fee ("service", "small_order", "tip",
// "meal_top_up" or another kind).
struct OrderFood99Fee {
  std::string kind;
  std::int64_t amountCents = 0;

  static OrderFood99Fee fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
