#pragma once
// A paid add-on offered for the products of its categories (resource
// "complements").

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

struct ComplementModel {
  std::string id;
  std::string tenantId;
  std::optional<std::string> internalCode;
  std::string name;
  std::int64_t priceCents = 0;
  std::vector<std::string> taxProfileIds;
  std::vector<std::string> categoryIds;
  bool isUnique = false;
  // Held negated: the wire says "disable_unit_in_divider". While an item is split
  // into flavours, only complements with true are offered per flavour; the
  // others are shared by the whole item.
  bool enableUnitInDivider = true;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static ComplementModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool belongsToCategory(std::string_view categoryId) const;
};

}  // namespace pdv
