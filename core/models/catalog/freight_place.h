#pragma once
// A named place (neighbourhood) with its own fee.

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

#include "core/models/catalog/freight_time.h"

namespace pdv {

struct FreightPlace {
  std::string id;
  std::string name;
  std::int64_t priceCents = 0;
  FreightTime time;

  static FreightPlace fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
