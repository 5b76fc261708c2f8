#pragma once
// A menu category (resource "categories").

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/tax_profile_binding.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct CategoryModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::string slug;
  std::int64_t position = 0;
  std::optional<std::string> scheduleGroupId;
  bool isActive = true;
  std::vector<TaxProfileBinding> taxProfiles;
  UtcTime createdAt;
  UtcTime updatedAt;

  static CategoryModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
