#pragma once
// Outline of a zone as GeoJSON writes it: rings of [longitude, latitude]
// positions; the first ring is the boundary, the others are holes.

#include <boost/json/object.hpp>
#include <vector>

#include "core/models/catalog/catalog_json.h"

namespace pdv {

struct FreightPolygon {
  RingList coordinates;

  static FreightPolygon fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
