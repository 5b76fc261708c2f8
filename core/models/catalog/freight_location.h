#pragma once
// A geographic fee zone: "km" (distance from the store), "circle" or
// "polygon". A zone missing what its kind needs holds no address.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/catalog/freight_point.h"
#include "core/models/catalog/freight_polygon.h"
#include "core/models/catalog/freight_time.h"

namespace pdv {

struct FreightLocation {
  std::string id;
  std::string kind;
  std::int64_t priceCents = 0;
  FreightTime time;
  std::optional<FreightPolygon> area;
  std::optional<FreightPoint> center;
  std::optional<std::int64_t> radiusM;

  static FreightLocation fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
