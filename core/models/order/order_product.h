#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/constants/enums.h"

namespace pdv {

// The product as sold on an order line: a snapshot, so later catalog changes
// never reprice or rename a line already taken.
struct OrderProduct {
  std::string id;  // "product_id"
  std::optional<std::string> name;
  std::optional<std::string> categoryId;
  std::optional<std::string> categoryName;
  std::int64_t priceCents = 0;  // per unit of the line's amount (piece, kg, g, L, ml)
  bool canDivide = false;
  std::optional<std::string> un;  // unit code as received; see unit()
  std::optional<std::string> externalCode;
  bool complementEnable = true;
  std::optional<std::int64_t> complementLimit;
  std::optional<std::string> parentId;
  std::optional<std::string> parentName;
  std::optional<std::string> gridId;
  std::optional<std::string> gridName;
  std::optional<std::string> gridVariationId;
  std::optional<std::string> gridVariationName;

  static OrderProduct fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // A missing or unrecognised code is "UN".
  UnitType unit() const;
  // Grid variations built by the configurator carry no name of their own, so
  // the parent and variation names are joined: "Pizza - Grande".
  std::string displayName() const;
};

}  // namespace pdv
