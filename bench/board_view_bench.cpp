// The kanban's model at a busy board of 500 orders: after one order changes
// (a new copy with a later update time, as the store hands out), the board
// list is built again with the search index warm, grouped into columns and
// each shown column's entries listed (what the view walks to update its
// cards in place). Beside it, the bare regrouping of the same orders.
#include <benchmark/benchmark.h>
#include <date/tz.h>

#include <memory>
#include <string>
#include <vector>

#include "pdv/board/board_orders.h"
#include "pdv/board/board_view_rules.h"
#include "pdv/board/status_columns.h"

namespace {

constexpr int kViewBoardOrders = 500;
const char* const kViewStatuses[] = {"open",     "pending",  "processing", "ready",
                                     "delivery", "finished", "canceled",   "scheduled"};

pdv::UtcTime viewBenchNow() {
  return pdv::UtcTime(std::chrono::sys_days(std::chrono::year{2024} / 3 / 5)) +
         std::chrono::hours(18);
}

pdv::BoardOrders viewBenchOrders() {
  pdv::BoardOrders orders;
  for (int i = 0; i < kViewBoardOrders; ++i) {
    auto order = std::make_shared<pdv::OrderModel>();
    order->id = "order-" + std::to_string(i);
    order->storeId = "store-1";
    order->saleschannel = i % 3 == 0 ? "ifood" : "pdv";
    order->type = i % 2 == 0 ? "delivery" : "takeout";
    order->control = std::to_string(1000 + i);
    order->statusCurrent = kViewStatuses[i % 8];
    order->customerName = "Cliente " + std::to_string(i);
    order->createdAt = viewBenchNow() - std::chrono::minutes(i % 600);
    order->updatedAt = order->createdAt;
    orders.push_back(std::move(order));
  }
  return orders;
}

void BM_KanbanModelAfterOneChangeOf500(benchmark::State& state) {
  pdv::BoardOrders orders = viewBenchOrders();
  pdv::BoardListSettings settings;
  settings.now = viewBenchNow();
  settings.zone = date::locate_zone("America/Sao_Paulo");
  settings.view = pdv::OrdersViewMode::kanban;
  pdv::OrdersSearchIndex index;
  index.refresh(orders);
  const pdv::OrdersFilters filters;
  const pdv::CourierRoutesById routes;
  int tick = 0;
  for (auto _ : state) {
    auto changed = std::make_shared<pdv::OrderModel>(*orders[42]);
    changed->updatedAt += std::chrono::seconds(++tick);
    orders[42] = changed;
    pdv::BoardOrders list = pdv::buildBoardList(orders, filters, settings, index);
    pdv::GroupedOrders grouped = pdv::groupOrdersByStatusColumn(list);
    std::size_t entries = 0;
    for (int column : pdv::kanbanColumnIndexes(grouped)) {
      entries +=
          pdv::kanbanColumnEntries(pdv::orderStatusColumns().at(column), grouped[column], routes)
              .size();
    }
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_KanbanModelAfterOneChangeOf500)->Unit(benchmark::kMicrosecond);

void BM_BareRegroupingOf500(benchmark::State& state) {
  const pdv::BoardOrders orders = viewBenchOrders();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::groupOrdersByStatusColumn(orders));
  }
}
BENCHMARK(BM_BareRegroupingOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
