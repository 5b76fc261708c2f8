#pragma once
// Splits one item into parts of different products, the way a pizza is sold in
// halves (resource "dividers"; also embedded in product variations).

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/divider_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct DividerModel {
  std::string id;
  std::string tenantId;
  std::string name;
  // Shown after "Divisor de ".
  std::string context;
  std::optional<std::string> icon;
  // true: the item costs its dearest part; false: the average of its parts.
  bool maintainGreaterPrice = false;
  bool canComplementUnitItem = false;
  std::vector<DividerItem> items;
  bool isActive = true;
  UtcTime createdAt;
  UtcTime updatedAt;

  static DividerModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Whether some item names exactly this grid and grid variation.
  bool hasItemFor(std::string_view gridId, std::string_view gridVariationId) const;
};

}  // namespace pdv
