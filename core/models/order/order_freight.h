#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

// The delivery fee charged. Times are minutes since the order was created.
struct OrderFreight {
  std::string id;  // "freight_id"
  std::string name;
  std::int64_t priceCents = 0;
  std::int64_t timeMin = 0;
  std::int64_t timeMax = 0;

  static OrderFreight fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
