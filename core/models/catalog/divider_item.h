#pragma once
// A divider's rule for one grid variation.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/catalog/divider_grid_combination.h"

namespace pdv {

struct DividerItem {
  std::string id;
  std::optional<std::string> gridId;
  std::optional<std::string> variationId;
  // Most parts an item may be split into; absent counts as 1.
  std::optional<std::int64_t> quantity;
  std::vector<DividerGridCombination> gridsCombinations;

  static DividerItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // (grid id, grid variation id) pairs whose products may fill the parts: the
  // counting combinations, else the item's own pair when it has both ids.
  std::vector<std::pair<std::string, std::string>> fillingPairs() const;
};

}  // namespace pdv
