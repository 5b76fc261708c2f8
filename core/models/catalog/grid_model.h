#pragma once
// A named set of variations (resource "grids").

#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/grid_variation.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct GridModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::vector<GridVariation> variations;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static GridModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // The first entry with that id (ids are not guaranteed unique), or nullptr.
  const GridVariation* getVariation(std::string_view gridVariationId) const;
};

}  // namespace pdv
