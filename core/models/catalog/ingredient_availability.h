#pragma once
// Per-store active flag of an ingredient; carried only.

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

struct IngredientAvailability {
  std::string id;
  std::string storeId;
  bool isActive = false;

  static IngredientAvailability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
