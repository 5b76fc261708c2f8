#pragma once
// A slot of a combo.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/combo_item_option.h"

namespace pdv {

struct ComboItem {
  std::string id;
  std::string name;
  // Absent counts as 0; above 0 the slot is required.
  std::optional<std::int64_t> minValue;
  // Absent counts as 1.
  std::optional<std::int64_t> maxValue;
  // Active slots sharing a number above 0 are alternatives to one another.
  std::optional<std::int64_t> alternativeGroup;
  std::int64_t position = 0;
  bool isActive = false;
  std::vector<ComboItemOption> options;

  static ComboItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Surcharge of one unit placed in the slot: the first option naming, in this
  // order, the unit's variation id, its product id, its parent product's id;
  // 0 when none does.
  std::int64_t surchargeCentsFor(std::optional<std::string_view> variationId,
                                 std::string_view productId,
                                 std::optional<std::string_view> parentProductId) const;
};

}  // namespace pdv
