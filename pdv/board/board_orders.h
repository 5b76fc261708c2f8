#pragma once
// The one list of orders every board view shows: the active store's orders
// ranked by status group and time, closed orders limited to the operating
// day, narrowed by the store's display settings, the chips and the search.

#include <date/tz.h>

#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/settings/order_filter_settings.h"
#include "pdv/board/orders_filters.h"
#include "pdv/board/orders_search_index.h"
#include "pdv/board/status_columns.h"

namespace pdv {

// 0 new, 1 in preparation, 2 ready or on the road, 3 the rest, 4 closed.
int boardRank(OrderStatusValue status);
// Finished, canceled, refused and refunded; "paid" stays on the board.
bool isClosedBoardStatus(OrderStatusValue status);
// Whether a status chip shows an order's status: the same status, and the
// canceled chip also every refused, refunded or cancelling order.
bool statusChipMatches(OrderStatusValue chip, OrderStatusValue status);

struct BoardListSettings {
  OrdersSortMode sort = OrdersSortMode::recent;
  std::optional<OrderFilterSettings> display;  // the store's board settings
  OrdersViewMode view = OrdersViewMode::kanban;
  UtcTime now{};
  const date::time_zone* zone = nullptr;  // the device's; required
};

// Refreshes `index` with every order, then ranks, limits and filters.
BoardOrders buildBoardList(const BoardOrders& orders, const OrdersFilters& filters,
                           const BoardListSettings& settings, OrdersSearchIndex& index);

// The board list of the active store; empty until its orders are read.
extern const Provider<BoardOrders> filteredOrdersProvider;

}  // namespace pdv
