#pragma once
// A bundle sold as one unit at its own price (resource "combos").

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/combo_availability.h"
#include "core/models/catalog/combo_image.h"
#include "core/models/catalog/combo_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct ComboModel {
  std::string id;
  std::string tenantId;
  std::string slug;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::int64_t> position;
  std::vector<ComboImage> images;
  std::vector<std::string> storeIds;
  std::vector<std::string> availabilityIds;
  std::vector<ComboAvailability> availabilities;
  std::vector<ComboItem> items;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static ComboModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Price of the first active row of the store; nothing when there is none.
  std::optional<std::int64_t> priceAtStore(std::string_view storeId) const;
};

}  // namespace pdv
