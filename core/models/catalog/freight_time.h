#pragma once
// A delivery time range in whole minutes.

#include <boost/json/object.hpp>
#include <cstdint>

namespace pdv {

struct FreightTime {
  std::int64_t min = 0;
  std::int64_t max = 0;

  static FreightTime fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
