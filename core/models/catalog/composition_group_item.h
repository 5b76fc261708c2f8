#pragma once
// A choosable ingredient of a composition group.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/catalog/ingredient_model.h"

namespace pdv {

struct CompositionGroupItem {
  std::string id;
  std::string ingredientId;
  std::optional<IngredientModel> ingredient;
  std::int64_t priceCents = 0;
  std::optional<std::int64_t> maxQuantity;
  std::int64_t position = 0;
  bool isActive = true;

  static CompositionGroupItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
