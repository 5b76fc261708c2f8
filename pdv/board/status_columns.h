#pragma once
// The fixed status columns of the orders board and the rules that place an
// order in one, decide which columns show and order the scheduled column.
// A column's position in orderStatusColumns() is its identity everywhere on
// the board: grouped maps, drop targets and counters refer to it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

using BoardOrders = std::vector<std::shared_ptr<OrderModel>>;
// Column index (0 to 7) -> the orders of that column.
using GroupedOrders = std::map<int, BoardOrders>;

struct KanbanColumn {
  std::string title;
  std::vector<std::string> statuses;  // lower-case status wire texts
  std::uint32_t color = 0;            // ARGB
  bool hiddenWhenEmpty = false;
  bool closed = false;  // finished and cancelled orders: drawn as a bar, not a column

  bool operator==(const KanbanColumn&) const = default;
};

inline constexpr int kStatusColumnCount = 8;
inline constexpr int kScheduledColumn = 1;

// The eight columns, built once.
const std::vector<KanbanColumn>& orderStatusColumns();

// The column holding a status text (compared lower-cased); none for a text
// outside the fourteen statuses.
std::optional<int> statusColumnIndex(std::string_view status);
// The column of an order: an iFood dispute nobody answered yet puts it in
// "Cancelamento Solicitado" whatever its own status.
std::optional<int> orderStatusColumnIndex(const OrderModel& order);

// All eight keys, each column in input order; orders of no column are left out.
GroupedOrders groupOrdersByStatusColumn(const BoardOrders& orders);
// Ascending; a column hidden when empty shows only with a non-empty list.
std::vector<int> visibleStatusColumnIndexes(const GroupedOrders& grouped);
// The visible columns without the closed one.
std::vector<int> kanbanColumnIndexes(const GroupedOrders& grouped);
// Earlier delivery start first, orders with a start before those without,
// then earlier creation; ties keep their input order.
BoardOrders sortScheduledByWindow(const BoardOrders& orders);

// The board list grouped, the scheduled column in window order.
extern const Provider<GroupedOrders> groupedOrdersProvider;

}  // namespace pdv
