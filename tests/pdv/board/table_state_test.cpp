/*
 * Checks the table counters, the grouping of open orders by table, and the search text and
 * selected table of the table view. Tables are written to the store registry and orders go through
 * the board fixture, so the counters are recomputed by the providers as they would be for synced
 * data. The expected counters read as total, occupied, free and open orders.
 */
#include "pdv/board/table_state.h"

#include <gtest/gtest.h>

#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace table_state_test {
namespace {

using test::boardOrder;

class TableStateTest : public test::BoardFixture {
 protected:
  // Writing to the registry does not by itself tell the providers anything, so the change is
  // announced once after the loop and then left to settle.
  void addTables(int count) {
    auto registry = container_.read(storeRegistryProvider);
    for (int i = 1; i <= count; ++i) {
      TableModel table;
      table.id = "t" + std::to_string(i);
      table.tenantId = "tenant-1";
      table.storeId = "store-1";
      table.number = i;
      table.isActive = true;
      registry->tables.upsert(table);
    }
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::tables);
    settle();
  }

  static OrderModel atTable(const std::string& id, const std::string& tableId,
                            const std::string& status = "open") {
    OrderModel order = boardOrder(id, status, "table");
    order.table = OrderTable{tableId, 0, std::nullopt};
    return order;
  }
};

TEST_F(TableStateTest, CountsFreeAndOccupiedTablesFromTheOpenTableOrders) {
  TableStats stats;
  auto listening = container_.listen(
      tableStatsProvider, [&](const TableStats& now) { stats = now; }, true);
  settle();
  EXPECT_EQ(stats, TableStats{});

  addTables(12);
  // Typed as a table order but without a table block, so there is no table it could occupy.
  OrderModel noBlock = boardOrder("no-block", "open", "TABLE");
  store({atTable("a1", "t1"), atTable("a2", "t1", "processing"), atTable("b1", "t2", "ready"),
         atTable("c1", "t3"), atTable("c2", "t3", "new_items"), atTable("closed", "t4", "finished"),
         noBlock, boardOrder("balcony", "open")});
  // "a1" and "a2" share t1, "b1" is on t2, "c1" and "c2" share t3: 5 orders on 3 tables, and 12 -
  // 3 = 9 free. The finished order, the one without a block and the balcony order add nothing.
  EXPECT_EQ(stats, (TableStats{12, 3, 9, 5}));
  EXPECT_EQ(container_.read(tableOrdersMapProvider).at("t1").size(), 2u);

  // A table taken off the list still counts while its order is open.
  store({atTable("gone", "t-removed")});
  EXPECT_EQ(stats, (TableStats{12, 4, 8, 6}));
  // Four occupied tables against a total of 2 would make -2 free; the count stops at 0.
  EXPECT_EQ(computeTableStats(2, container_.read(tableOrdersMapProvider)),
            (TableStats{2, 4, 0, 6}));
}

TEST_F(TableStateTest, SearchTextAndSelectedTable) {
  SelectedTableIdNotifier& selected = container_.read(selectedTableIdProvider.notifier());
  // toggle() returns the selection after the tap: another table replaces the first, and the same
  // table again clears it.
  EXPECT_EQ(selected.toggle("t1"), "t1");
  EXPECT_EQ(selected.toggle("t2"), "t2");
  EXPECT_EQ(selected.toggle("t2"), std::nullopt);
  EXPECT_EQ(container_.read(selectedTableIdProvider), std::nullopt);
  selected.toggle("t3");
  selected.clear();
  EXPECT_EQ(container_.read(selectedTableIdProvider), std::nullopt);

  int published = 0;
  auto listening =
      container_.listen(tableSearchQueryProvider, [&](const std::string&) { ++published; });
  container_.read(tableSearchQueryProvider.notifier()).set("12");
  container_.read(tableSearchQueryProvider.notifier()).set("12");
  // Setting the text it already has does not notify listeners again.
  EXPECT_EQ(published, 1);
  EXPECT_EQ(container_.read(tableSearchQueryProvider), "12");
}

}  // namespace
}  // namespace table_state_test
}  // namespace pdv
