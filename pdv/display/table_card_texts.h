#pragma once
// What a restaurant table's card says about the table and its open orders.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"

namespace pdv {

struct TableCardTexts {
  // Zero-padded to two digits: 7 → "07".
  static std::string number(std::int64_t tableNumber);
  // The first word of the trimmed table observation, else "#" and the
  // control number.
  static std::string orderLabel(const OrderModel& order);
  // The orders' labels in list order, joined with " · ".
  static std::string ordersLabel(const std::vector<std::shared_ptr<const OrderModel>>& orders);
  // The plain sum of the orders' totals, as money.
  static std::string ordersTotal(const std::vector<std::shared_ptr<const OrderModel>>& orders);
  // "OCUPADA" with at least one open order, else "LIVRE".
  static std::string status(bool occupied);
};

}  // namespace pdv
