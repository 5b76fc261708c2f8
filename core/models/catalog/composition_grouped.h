#pragma once
// A group of ingredients the customer chooses from.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/composition_group_item.h"

namespace pdv {

struct CompositionGrouped {
  std::string id;
  std::string name;
  std::int64_t minValue = 0;
  std::int64_t maxValue = 0;
  bool required = false;
  std::vector<CompositionGroupItem> items;
  std::int64_t position = 0;
  bool isActive = true;
  std::string selectionMode = "list";
  std::optional<std::string> slotShape;

  static CompositionGrouped fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Case-sensitive: "Slots" is the list mode.
  bool isSlots() const { return selectionMode == "slots"; }
};

}  // namespace pdv
