#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_taxation.h"

namespace pdv {

// A paid add-on of one portion of a line.
struct OrderComplement {
  std::string id;  // "complement_id"
  std::string name;
  std::int64_t priceCents = 0;
  std::int64_t quantity = 0;  // units in one portion
  bool isUnique = false;
  std::optional<OrderTaxation> taxation;
  std::optional<std::string> externalCode;
  // Local only: this copy is a flavour line's share of an add-on chosen once
  // for a whole divided product, so reopening the product can rebuild it.
  bool isDividerShare = false;

  static OrderComplement fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
