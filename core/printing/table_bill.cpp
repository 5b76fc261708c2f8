/*
 * Converts a table's bill between its print JSON and the TableBill struct. Reading parses the
 * orders first, because the table number can fall back to the first order's table; writing leaves
 * the form of each order to the caller.
 */
#include "core/printing/table_bill.h"

#include <boost/json/array.hpp>
#include <cmath>
#include <limits>

#include "base/numeric/checked.h"
#include "core/models/json/json_format_error.h"

namespace pdv {

namespace {

std::int64_t billTableNumber(const boost::json::value& number) {
  if (number.is_int64()) {
    return number.get_int64();
  }
  if (number.is_uint64() &&
      number.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(number.get_uint64());
  }
  if (number.is_double()) {
    // A real outside the integer range would make the cast undefined.
    if (const auto whole = checked::tryToInt64(std::trunc(number.get_double()))) {
      return *whole;
    }
  }
  throw JsonFormatError("TableBill: key \"table\".\"number\": not a number");
}

}  // namespace

TableBill TableBill::fromPrintJson(const boost::json::object& json) {
  TableBill bill;
  // A missing or null list gives a bill without orders, not an error.
  if (const boost::json::value* orders = json.if_contains("orders");
      orders != nullptr && !orders->is_null()) {
    if (!orders->is_array()) {
      throw JsonFormatError("TableBill: key \"orders\": not a list");
    }
    for (const boost::json::value& element : orders->get_array()) {
      if (!element.is_object()) {
        throw JsonFormatError("TableBill: key \"orders\": an element is not an object");
      }
      bill.orders.push_back(OrderModel::fromJson(element.get_object()));
    }
  }
  const boost::json::value* table = json.if_contains("table");
  if (table != nullptr && !table->is_null() && !table->is_object()) {
    throw JsonFormatError("TableBill: key \"table\": not an object");
  }
  const boost::json::value* number =
      table != nullptr && table->is_object() ? table->get_object().if_contains("number") : nullptr;
  // An explicit number wins. With a null or missing one, a first order at table 7 gives 7; without
  // such an order the number stays 0.
  if (number != nullptr && !number->is_null()) {
    bill.number = billTableNumber(*number);
  } else if (!bill.orders.empty() && bill.orders.front().table) {
    bill.number = bill.orders.front().table->number;
  }
  return bill;
}

boost::json::object TableBill::toPrintJson(
    const std::function<boost::json::object(const OrderModel&)>& orderPayload) const {
  boost::json::array maps;
  for (const OrderModel& order : orders) {
    // An empty function throws std::bad_function_call here once there is an order to write.
    maps.push_back(orderPayload(order));
  }
  // The number is written even when it is 0, so reading this object back takes 0 and does not look
  // at the orders.
  return boost::json::object{{"table", boost::json::object{{"number", number}}},
                             {"orders", std::move(maps)}};
}

}  // namespace pdv
