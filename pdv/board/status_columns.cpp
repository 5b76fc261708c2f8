/*
 * Places orders in the board's fixed columns and decides which columns show. A status text is
 * matched against the column table, orders are grouped under the resulting index, and the
 * visibility functions read those groups. groupedOrdersProvider runs the grouping on the filtered
 * list and then puts the scheduled column in delivery order.
 */
#include "pdv/board/status_columns.h"

#include <algorithm>

#include "pdv/board/board_orders.h"
#include "pdv/workflow/order_quick_actions.h"

namespace pdv {

namespace {

// Status texts are ASCII; no other character lower-cases onto one of
// their letters, so an ASCII fold compares exactly like a full one.
bool equalsFolded(std::string_view text, std::string_view lower) {
  // Equal lengths are required first, so the loop can index both texts and a mere prefix such as
  // "open" in "opened" does not match.
  if (text.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != lower[i]) {
      return false;
    }
  }
  return true;
}

std::vector<KanbanColumn> buildColumns() {
  // Position is the column's index, so kScheduledColumn and kStatusColumnCount must be kept in
  // step when a row is added, removed or moved. The two flags at the end of each row are
  // hiddenWhenEmpty and closed.
  return {
      {"Novos", {"open", "new_items"}, 0xFF60A5FA, false, false},
      {"Agendados", {"scheduled"}, 0xFFFCD34D, true, false},
      {"Em preparo", {"pending", "processing"}, 0xFFFB923C, false, false},
      {"Prontos", {"ready"}, 0xFF34D399, false, false},
      {"Em entrega", {"delivery"}, 0xFFA78BFA, false, false},
      {"Cancelamento Solicitado", {"cancellation_requested"}, 0xFFF87171, true, false},
      {"Cancelando", {"canceling"}, 0xFFF87171, true, false},
      {"Finalizado/Cancelado",
       {"paid", "finished", "canceled", "refused", "refunded"},
       0xFF9CA3AF,
       false,
       true},
  };
}

}  // namespace

const std::vector<KanbanColumn>& orderStatusColumns() {
  static const std::vector<KanbanColumn> columns = buildColumns();
  return columns;
}

std::optional<int> statusColumnIndex(std::string_view status) {
  const std::vector<KanbanColumn>& columns = orderStatusColumns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    for (const std::string& member : columns[i].statuses) {
      if (equalsFolded(status, member)) {
        return i;
      }
    }
  }
  return std::nullopt;
}

std::optional<int> orderStatusColumnIndex(const OrderModel& order) {
  return statusColumnIndex(effectiveOrderStatus(order));
}

GroupedOrders groupOrdersByStatusColumn(const BoardOrders& orders) {
  GroupedOrders grouped;
  for (int i = 0; i < kStatusColumnCount; ++i) {
    // operator[] creates the empty list, so every column has a key even when it receives no order.
    grouped[i];
  }
  for (const std::shared_ptr<OrderModel>& order : orders) {
    if (const std::optional<int> column = orderStatusColumnIndex(*order)) {
      grouped[*column].push_back(order);
    }
  }
  return grouped;
}

std::vector<int> visibleStatusColumnIndexes(const GroupedOrders& grouped) {
  const std::vector<KanbanColumn>& columns = orderStatusColumns();
  std::vector<int> visible;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    if (!columns[i].hiddenWhenEmpty) {
      visible.push_back(i);
      continue;
    }
    // A map without this key counts as an empty column, so hand-built groups need not hold all the
    // keys.
    const auto it = grouped.find(i);
    if (it != grouped.end() && !it->second.empty()) {
      visible.push_back(i);
    }
  }
  return visible;
}

std::vector<int> kanbanColumnIndexes(const GroupedOrders& grouped) {
  std::vector<int> indexes = visibleStatusColumnIndexes(grouped);
  // With no orders at all, columns 0, 2, 3, 4 and 7 are visible, and removing the closed column 7
  // leaves 0, 2, 3 and 4.
  std::erase_if(indexes, [](int i) { return orderStatusColumns()[i].closed; });
  return indexes;
}

BoardOrders sortScheduledByWindow(const BoardOrders& orders) {
  struct Keyed {
    std::optional<UtcTime> start;
    UtcTime createdAt;
    std::size_t position;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(orders.size());
  for (std::size_t i = 0; i < orders.size(); ++i) {
    keyed.push_back({orders[i]->scheduledDeliveryStart(), orders[i]->createdAt, i});
  }
  // Creation time decides only between two orders that both lack a start; equal starts go straight
  // to the input position. Positions are unique, so no two entries compare equal and std::sort
  // gives the same result as a stable sort. Starts of 14:00, none and 12:00 come out as 12:00,
  // 14:00, none.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.start && b.start) {
      if (*a.start != *b.start) {
        return *a.start < *b.start;
      }
    } else if (a.start || b.start) {
      return a.start.has_value();
    } else if (a.createdAt != b.createdAt) {
      return a.createdAt < b.createdAt;
    }
    return a.position < b.position;
  });
  BoardOrders sorted;
  sorted.reserve(orders.size());
  for (const Keyed& k : keyed) {
    sorted.push_back(orders[k.position]);
  }
  return sorted;
}

const Provider<GroupedOrders> groupedOrdersProvider{
    "groupedOrdersProvider",
    [](Ref& ref) {
      GroupedOrders grouped = groupOrdersByStatusColumn(ref.watch(filteredOrdersProvider));
      // This is a reference into the map, so the assignment below replaces the column inside the
      // returned groups.
      BoardOrders& scheduled = grouped[kScheduledColumn];
      scheduled = sortScheduledByWindow(scheduled);
      return grouped;
    },
    {.autoDispose = true}};

}  // namespace pdv
