#pragma once
// The store's tables as the tables page and the table bill see them: open
// table orders per table, the free and occupied counts, and the page's
// search text and selected table (memory only).

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "pdv/workflow/table_orders_map.h"

namespace pdv {

struct TableStats {
  int total = 0;     // tables of the store
  int occupied = 0;  // table ids with an open table order, listed or not
  int free = 0;      // total - occupied, never below 0
  int openOrders = 0;

  bool operator==(const TableStats&) const = default;
};

TableStats computeTableStats(std::size_t tableCount, const TableOrdersMap& openOrders);

// 0 tables while the table list is loading.
extern const Provider<TableStats> tableStatsProvider;

class TableSearchQueryNotifier : public Notifier<std::string> {
 public:
  void set(std::string text) { setState(std::move(text)); }
  void clear() { setState({}); }

 protected:
  std::string build(Ref&) override { return {}; }
};

class SelectedTableIdNotifier : public Notifier<std::optional<std::string>> {
 public:
  // Unselects the selected table, selects any other; returns the selection.
  std::optional<std::string> toggle(const std::string& tableId);
  void clear() { setState(std::nullopt); }

 protected:
  std::optional<std::string> build(Ref&) override { return std::nullopt; }
};

extern const NotifierProvider<TableSearchQueryNotifier> tableSearchQueryProvider;
extern const NotifierProvider<SelectedTableIdNotifier> selectedTableIdProvider;

}  // namespace pdv
