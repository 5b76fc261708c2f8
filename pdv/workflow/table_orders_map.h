#pragma once
// The board's active table orders grouped by table id.

#include <map>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

using TableOrdersMap = std::map<std::string, std::vector<OrderModel>>;

// Groups the table orders among `orders` by their table id, in list order.
TableOrdersMap groupTableOrders(const std::vector<std::shared_ptr<OrderModel>>& orders);

// Built from the active orders; empty while they load.
extern const Provider<TableOrdersMap> tableOrdersMapProvider;

}  // namespace pdv
