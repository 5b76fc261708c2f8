/*
 * Reduces the active orders to those placed at a table and groups copies of them by table id. The
 * provider watches the active orders, so the map is rebuilt when they change.
 */
#include "pdv/workflow/table_orders_map.h"

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"

namespace pdv {

TableOrdersMap groupTableOrders(const std::vector<std::shared_ptr<OrderModel>>& orders) {
  TableOrdersMap out;
  for (const std::shared_ptr<OrderModel>& order : orders) {
    // Null entries and table orders that carry no table are skipped here.
    if (order && OrderType::fromString(order->type) == OrderType::table && order->table) {
      out[order->table->id].push_back(order->copy());
    }
  }
  return out;
}

const Provider<TableOrdersMap> tableOrdersMapProvider{
    "tableOrdersMapProvider", [](Ref& ref) {
      const AsyncValue<std::vector<std::shared_ptr<OrderModel>>> orders =
          ref.watch(activeOrdersProvider);
      return orders.hasValue() ? groupTableOrders(orders.value()) : TableOrdersMap{};
    }};

}  // namespace pdv
