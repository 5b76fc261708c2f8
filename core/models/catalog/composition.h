#pragma once
// A fixed recipe ingredient of a product or variation.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/catalog/ingredient_model.h"

namespace pdv {

struct Composition {
  std::string id;
  std::string ingredientId;
  std::optional<IngredientModel> ingredient;
  std::int64_t position = 0;
  bool isActive = true;

  static Composition fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
