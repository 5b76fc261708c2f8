/*
 * Derives the table counts from the table list and the open orders, and holds the selected table
 * and search text.
 */
#include "pdv/board/table_state.h"

#include "core/models/table/table_model.h"
#include "core/providers/repository_providers.h"

namespace pdv {

TableStats computeTableStats(std::size_t tableCount, const TableOrdersMap& openOrders) {
  TableStats stats;
  stats.total = static_cast<int>(tableCount);
  for (const auto& [tableId, orders] : openOrders) {
    // A table id with an empty list is not occupied. With 5 tables and lists of 2, 0 and 1 orders,
    // 2 are occupied, 3 free and 3 orders open.
    if (!orders.empty()) {
      ++stats.occupied;
      stats.openOrders += static_cast<int>(orders.size());
    }
  }
  stats.free = std::max(0, stats.total - stats.occupied);
  return stats;
}

const Provider<TableStats> tableStatsProvider{
    "tableStatsProvider", [](Ref& ref) {
      const auto& tables = ref.watch(tablesStreamProvider);
      return computeTableStats(tables.hasValue() ? tables.value().size() : 0,
                               ref.watch(tableOrdersMapProvider));
    }};

std::optional<std::string> SelectedTableIdNotifier::toggle(const std::string& tableId) {
  std::optional<std::string> next;
  // An empty selection differs from any id, so the first tap selects.
  if (state() != tableId) {
    next = tableId;
  }
  setState(next);
  return next;
}

const NotifierProvider<TableSearchQueryNotifier> tableSearchQueryProvider{
    "tableSearchQueryProvider"};
const NotifierProvider<SelectedTableIdNotifier> selectedTableIdProvider{"selectedTableIdProvider"};

}  // namespace pdv
