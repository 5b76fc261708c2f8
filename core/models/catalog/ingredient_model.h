/*
 * Holds one ingredient by value, with its lists owned by the struct, so changing a copy leaves the
 * original as it was.
 */
#pragma once
// An ingredient named by compositions and composition group items (resource
// "ingredients").

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/ingredient_availability.h"
#include "core/models/catalog/tax_profile_binding.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct IngredientModel {
  std::string id;
  std::string tenantId;
  std::optional<std::string> internalCode;
  std::string name;
  std::vector<std::string> storeIds;
  std::vector<std::string> availabilityIds;
  std::vector<TaxProfileBinding> taxProfiles;
  std::vector<IngredientAvailability> availabilities;
  // Starts false, so an ingredient built in code stays inactive until this is set; ProductModel
  // starts true.
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static IngredientModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
