#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/models/order/order_model.h"

namespace pdv {

// A table's bill: its number and the orders it checks.
struct TableBill {
  std::int64_t number = 0;
  std::vector<OrderModel> orders;

  // Throws JsonFormatError for a "table" that is not an object, "orders"
  // that is not a list, an element that is not an object or a number that
  // is not a number in the integer range.
  static TableBill fromPrintJson(const boost::json::object& json);
  // {"table": {"number"}, "orders": [print map of each order]}.
  boost::json::object toPrintJson(
      const std::function<boost::json::object(const OrderModel&)>& orderPayload) const;
};

}  // namespace pdv
