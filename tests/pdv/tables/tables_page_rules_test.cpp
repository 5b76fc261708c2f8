// What the tables page keeps for a search, and its widths and columns.
#include "pdv/tables/tables_page_rules.h"

#include <gtest/gtest.h>

namespace pdv {
namespace tables_page_rules_test {
namespace {

// The id is derived from the number, so table 2 is "t2". Orders have to use the same id to belong
// to it.
std::shared_ptr<TableModel> rulesTable(int number) {
  auto table = std::make_shared<TableModel>();
  table->id = "t" + std::to_string(number);
  table->number = number;
  return table;
}

// The table part is assigned before its fields are written, because the arrow access needs a value
// to be there.
OrderModel rulesTableOrder(const std::string& tableId, const std::string& control,
                           std::optional<std::string> note = std::nullopt) {
  OrderModel order;
  order.id = "o-" + control;
  order.type = "table";
  order.control = control;
  order.table = OrderTable{};
  order.table->id = tableId;
  order.table->observation = std::move(note);
  return order;
}

// Comparing plain numbers checks which tables were kept and also that they stay in their original
// order.
std::vector<std::int64_t> numbersOf(const std::vector<std::shared_ptr<TableModel>>& tables) {
  std::vector<std::int64_t> out;
  for (const auto& t : tables) {
    out.push_back(t->number);
  }
  return out;
}

TEST(TablesPageRules, SearchKeepsTablesByNumberControlOrNote) {
  std::vector<std::shared_ptr<TableModel>> tables;
  for (int n : {1, 2, 10, 11, 21, 30}) {
    tables.push_back(rulesTable(n));
  }
  // Keyed by table id. Tables without an entry have no orders and can be found by their number
  // alone.
  TableOrdersMap orders;
  orders["t2"] = {rulesTableOrder("t2", "A01")};
  orders["t30"] = {rulesTableOrder("t30", "77", "Aniversário da Ana")};
  struct Case {
    const char* search;
    std::vector<std::int64_t> kept;
  };
  // Matching is by substring and ignores case and accents in both directions, so "aniversario" and
  // "ANIVERSÁRIO" both find the note on table 30. An empty search keeps the whole list.
  const Case cases[] = {
      {"", {1, 2, 10, 11, 21, 30}},
      {"1", {1, 2, 10, 11, 21}},  // table 2 by its order's control "A01"
      {"01", {2}},  // the number is not padded; the control "A01" matches
      {"a01", {2}},
      {"aniversario", {30}},
      {"ANIVERSÁRIO", {30}},
      {" ", {30}},  // blanks are searched for like any other text
      {"99", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numbersOf(filterTablesBySearch(tables, orders, c.search)), c.kept) << c.search;
  }
}

TEST(TablesPageRules, PanelListsEveryOrderWhenTheTableNumberMatches) {
  const auto table = rulesTable(12);
  const std::vector<OrderModel> orders{rulesTableOrder("t12", "5"), rulesTableOrder("t12", "7", "Mesa da janela")};
  // Neither order has "12" in its control or note: the match on the table's own number brings in
  // both.
  EXPECT_EQ(tableOrdersBySearch(*table, orders, "12").size(), 2u);
  const auto byNote = tableOrdersBySearch(*table, orders, "JANELA");
  ASSERT_EQ(byNote.size(), 1u);
  EXPECT_EQ(byNote[0].control, "7");
  EXPECT_TRUE(tableOrdersBySearch(*table, orders, "99").empty());
  EXPECT_EQ(tableOrdersBySearch(*table, orders, "").size(), 2u);
}

TEST(TablesPageRules, WidthsColumnsAndCountTexts) {
  // Each pair of neighbours sits on the two sides of an edge: 1099 still gives 320 and 1100
  // already gives 380, so a limit belongs to the wider size.
  const std::pair<int, int> panel[] = {{900, 320}, {1099, 320}, {1100, 380}, {1279, 380}, {1280, 440}};
  for (auto [width, expected] : panel) {
    EXPECT_EQ(tablesPanelWidth(width), expected) << width;
  }
  EXPECT_FALSE(tablesPageIsWide(899));
  EXPECT_TRUE(tablesPageIsWide(900));
  // Here the limit belongs to the smaller size instead: 600 still has 2 columns and 601 has 4.
  const std::pair<int, int> columns[] = {{600, 2}, {601, 4}, {900, 4}, {901, 6}};
  for (auto [width, expected] : columns) {
    EXPECT_EQ(tablesPageGridColumns(width), expected) << width;
  }
  EXPECT_EQ(tablePanelCountText(0), "Livre");
  EXPECT_EQ(tablePanelCountText(1), "1 pedido ativo");
  EXPECT_EQ(tablePanelCountText(3), "3 pedidos ativos");
}

}  // namespace
}  // namespace tables_page_rules_test
}  // namespace pdv
