// The tables page in a real window over the real record stores: counters,
// the grid and its search, the selected table's orders beside the grid or
// in a sheet on narrow windows, and a new order started on a table.
#include "pdv/pages/tables/tables_page.h"

#include <gtest/gtest.h>

#include "pdv/board/table_state.h"
#include "pdv/widgets/kit/table_card.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"

namespace pdv {
namespace tables_page_test {
namespace {

using namespace std::chrono_literals;

class TablesPageTest : public test::EditorFixture {
 protected:
  void seedTables() {
    for (int number : {1, 2, 7, 10}) {
      TableModel table;
      table.id = "t" + std::to_string(number);
      table.tenantId = test::kTenant;
      table.storeId = test::kStore;
      table.number = number;
      table.isActive = true;
      registry_->tables.upsert(table);
    }
    // Two orders on table 2 (one for a birthday), one on a table that is
    // gone, and a closed one that counts nowhere.
    tableOrder("o-41", "t2", 2, "41", "open", "Aniversário");
    tableOrder("o-42", "t2", 2, "42", "processing");
    tableOrder("o-gone", "t99", 99, "50", "open");
    tableOrder("o-done", "t1", 1, "60", "finished");
    auto bus = container_.read(dataChangeNotifierProvider);
    bus->notify(ResourceType::tables);
    bus->notify(ResourceType::orders);
    settle();
  }

  void tableOrder(const std::string& id, const std::string& tableId, int number,
                  const std::string& control, const std::string& status,
                  std::optional<std::string> note = std::nullopt) {
    OrderModel order;
    order.id = id;
    order.tenantId = test::kTenant;
    order.storeId = test::kStore;
    order.type = "table";
    order.saleschannel = "pdv";
    order.statusCurrent = status;
    order.control = control;
    order.totalPriceCents = 3000;
    order.table = OrderTable{};
    order.table->id = tableId;
    order.table->number = number;
    order.table->observation = std::move(note);
    registry_->orders.upsert(order);
  }

  TablesPage& show(int width) {
    test::runToCompletion(router_->go("/tables"));
    page_ = Gtk::make_managed<TablesPage>(container_);
    host_->setPages(*page_);
    showInWindow(*host_, width, 800);
    for (int i = 0; i < 4; ++i) {
      settle();
    }
    return *page_;
  }

  std::vector<std::string> gridNumbers() {
    std::vector<std::string> out;
    for (TableCard* card : page_->map().cards()) {
      out.push_back(card->number().get_text());
    }
    return out;
  }

  TableCard& card(const std::string& number) {
    for (TableCard* c : page_->map().cards()) {
      if (c->number().get_text() == number) {
        return *c;
      }
    }
    throw std::runtime_error("no card " + number);
  }

  // A tap: the cards act on the button's release.
  void tap(Gtk::Widget& widget) {
    press(widget);
    GdkEventButton release{};
    release.type = GDK_BUTTON_RELEASE;
    release.button = 1;
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget.gobj(), "button-release-event", &release, &handled);
    settle();
  }

  TablesPage* page_ = nullptr;
};

TEST_F(TablesPageTest, CountersGridSearchAndTheSelectedTablesOrders) {
  seedTables();
  show(1280);
  ASSERT_TRUE(page_->wide());
  ASSERT_NE(page_->panel(), nullptr);
  EXPECT_EQ(page_->panel()->get_allocated_width(), 440);
  // The order on a table that is gone still counts as one occupied table.
  EXPECT_EQ(page_->stats().shown(),
            (std::vector<std::pair<std::string, std::string>>{
                {"Livres", "2"}, {"Ocupadas", "2"}, {"Pedidos", "3"}, {"Total", "4"}}));
  // 840 pixels of grid beside the 440 of the panel.
  EXPECT_EQ(page_->map().columns(), 4);
  EXPECT_EQ(gridNumbers(), (std::vector<std::string>{"01", "02", "07", "10"}));
  EXPECT_EQ(page_->panel()->bodyState(), "Selecione uma mesa");
  EXPECT_FALSE(page_->panel()->newOrderButton().get_sensitive());

  tap(card("02"));
  EXPECT_EQ(page_->panel()->header(),
            std::make_optional(std::make_pair(std::string("Mesa 02"), std::string("2 pedidos ativos"))));
  EXPECT_EQ(page_->panel()->listedOrders(), (std::vector<std::string>{"o-41", "o-42"}));
  ASSERT_NE(page_->panel()->printButton(), nullptr);
  EXPECT_TRUE(page_->panel()->printButton()->get_sensitive());
  screenshot("tables_page_wide");

  // The search waits 400 ms after the last keystroke.
  page_->search().set_text("aniversario");
  EXPECT_TRUE(page_->search().showsClear());
  EXPECT_EQ(gridNumbers().size(), 4u);
  advance(399ms);
  EXPECT_EQ(gridNumbers().size(), 4u);
  advance(1ms);
  EXPECT_EQ(gridNumbers(), std::vector<std::string>{"02"});
  EXPECT_EQ(page_->panel()->listedOrders(), std::vector<std::string>{"o-41"});
  page_->search().set_text("55");
  advance(400ms);
  EXPECT_EQ(page_->map().stateText(), "Nenhuma mesa encontrada");
  EXPECT_EQ(page_->panel()->bodyState(), "Nenhum pedido corresponde à busca");
  page_->search().clearSearch();
  settle();
  EXPECT_EQ(container_.read(tableSearchQueryProvider), "");
  EXPECT_EQ(gridNumbers().size(), 4u);

  // A free table: nothing to bill, a new order can start.
  tap(card("07"));
  EXPECT_EQ(page_->panel()->header()->second, "Livre");
  EXPECT_EQ(page_->panel()->bodyState(), "Nenhum pedido nesta mesa");
  EXPECT_FALSE(page_->panel()->printButton()->get_sensitive());
  EXPECT_TRUE(page_->panel()->newOrderButton().get_sensitive());
  // A second tap on the selected table clears the selection.
  tap(card("07"));
  EXPECT_EQ(page_->panel()->bodyState(), "Selecione uma mesa");
}

TEST_F(TablesPageTest, PanelWidthFollowsTheBodyAndNarrowWindowsUseASheet) {
  seedTables();
  show(1100);
  EXPECT_EQ(page_->panel()->get_allocated_width(), 380);
  window_->resize(899, 800);
  for (int i = 0; i < 4; ++i) {
    settle();
  }
  ASSERT_FALSE(page_->wide());
  EXPECT_EQ(page_->panel(), nullptr);
  EXPECT_EQ(page_->map().columns(), 4);

  tap(card("02"));
  for (int i = 0; i < 4; ++i) {
    settle();
  }
  ASSERT_NE(page_->sheetPanel(), nullptr);
  EXPECT_EQ(page_->sheetPanel()->header()->first, "Mesa 02");
  screenshot("tables_page_sheet");
  // However the sheet closes, the selection goes with it, so the next tap
  // opens it again.
  ASSERT_TRUE(host_->closeTop());
  for (int i = 0; i < 6; ++i) {
    settle();
  }
  EXPECT_EQ(container_.read(selectedTableIdProvider), std::nullopt);
  EXPECT_EQ(page_->sheetPanel(), nullptr);
}

TEST_F(TablesPageTest, NewOrderOnATableOpensATableOrderThatComesBackHere) {
  seedTables();
  show(1280);
  tap(card("07"));
  page_->panel()->newOrderButton().clicked();
  settle();
  ASSERT_EQ(tabs().tabs.size(), 1u);
  const OrderTab& tab = tabs().tabs.front();
  EXPECT_EQ(tab.origin, std::optional<std::string>("/tables"));
  EXPECT_EQ(router_->location(), "/orders/new/" + tab.id);
  const OrderModel& order = container_.read(orderTabProvider(tab.id));
  EXPECT_EQ(order.type, "table");
  ASSERT_TRUE(order.table);
  EXPECT_EQ(order.table->number, 7);
}

// The grid from the keyboard: a table card reads as a button named by what
// it shows, selected while its orders are shown; the arrows go from card to
// card, Enter or Space selects the focused one and the focus stays on it
// although the grid is made again.
TEST_F(TablesPageTest, TableCardsAreButtonsWorkedFromTheKeyboard) {
  seedTables();
  show(1280);
  test::giveKeyboardFocus(*window_);
  TableCard& first = card("01");
  EXPECT_EQ(test::accessibleRole(first), "push button");
  const std::string reading = test::accessibleName(card("02"));
  EXPECT_EQ(reading.rfind("02, ", 0), 0U) << reading;
  EXPECT_NE(reading.find("R$"), std::string::npos) << reading << ": the card's total";
  first.grab_focus();
  test::pressKey(*window_, GDK_KEY_Right);
  settle();
  ASSERT_EQ(test::focusIn(*window_), &card("02"));
  test::pressKey(*window_, GDK_KEY_Return);
  settle();
  ASSERT_TRUE(page_->panel()->header().has_value());
  EXPECT_EQ(page_->panel()->header()->first, "Mesa 02");
  Gtk::Widget* focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus, &card("02")) << "the grid was made again: the focus is on the new card, not "
                                 << focus->get_name() << " " << test::accessibleName(*focus);
  EXPECT_TRUE(test::hasAccessibleState(card("02"), ATK_STATE_SELECTED));
  EXPECT_FALSE(test::hasAccessibleState(card("01"), ATK_STATE_SELECTED));
  test::pressKey(*window_, GDK_KEY_space);
  settle();
  EXPECT_EQ(page_->panel()->bodyState(), "Selecione uma mesa") << "Space again clears it";
  EXPECT_EQ(test::accessibleName(page_->search()), "Buscar por código, mesa, comanda...");
}

}  // namespace
}  // namespace tables_page_test
}  // namespace pdv
