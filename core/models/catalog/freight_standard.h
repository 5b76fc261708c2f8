#pragma once
// The standard fee of a freight rule.

#include <boost/json/object.hpp>
#include <cstdint>

#include "core/models/catalog/freight_time.h"

namespace pdv {

struct FreightStandard {
  std::int64_t priceCents = 0;
  FreightTime time;

  static FreightStandard fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
