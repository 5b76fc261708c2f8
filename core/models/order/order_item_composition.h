#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// A recipe ingredient of a line, kept or removed at the customer's request.
struct OrderItemComposition {
  std::optional<std::string> id;
  std::string productCompositionId;
  bool removed = false;
  std::string ingredientId;
  std::string ingredientName;
  std::int64_t ingredientQuantity = 0;
  std::optional<std::string> ingredientExternalCode;

  static OrderItemComposition fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
