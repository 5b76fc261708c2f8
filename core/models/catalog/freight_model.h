#pragma once
// What a delivery costs and how long it takes (resource "freights"). Unlike
// the other catalog records, all six lists are required.

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/freight_availability.h"
#include "core/models/catalog/freight_location.h"
#include "core/models/catalog/freight_place.h"
#include "core/models/catalog/freight_standard.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct FreightModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::optional<FreightStandard> standard;
  std::vector<std::string> availabilityIds;
  std::vector<std::string> locationIds;
  std::vector<std::string> placeIds;
  std::vector<FreightAvailability> availabilities;
  std::vector<FreightLocation> locations;
  std::vector<FreightPlace> places;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static FreightModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
