#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_item_composition_grouped_item.h"

namespace pdv {

// A composition group chosen on a line, with the items picked in it.
struct OrderItemCompositionGrouped {
  std::optional<std::string> id;
  std::string name;
  std::int64_t minValue = 0;
  std::int64_t maxValue = 0;
  bool required = false;
  std::vector<OrderItemCompositionGroupedItem> items;

  static OrderItemCompositionGrouped fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
