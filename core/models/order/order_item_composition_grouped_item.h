#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// One item chosen in a composition group of a line.
struct OrderItemCompositionGroupedItem {
  std::optional<std::string> id;
  std::string productCompositionGroupItemId;
  std::int64_t quantity = 0;  // units in one portion
  std::int64_t priceCents = 0;
  std::string ingredientId;
  std::string ingredientName;
  std::int64_t ingredientQuantity = 0;
  std::optional<std::string> ingredientExternalCode;

  static OrderItemCompositionGroupedItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
