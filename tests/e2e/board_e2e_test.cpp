// The orders board on a day of the demo store, end to end: the real program
// signs in against the stand-in server (its own process, serving the day's
// orders), the kanban shows the day in its columns, a card dragged with the
// real pointer from "Em preparo" onto "Prontos" moves the order and its
// change reaches the server through the queue; the list and cards views and
// the filter panel show the same day. Screenshots of each view.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_filter_panel.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/board/orders_list_views.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace board_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// Orders of the demo day (demo-day-orders.json) by their control number.
std::string demoOrderId(int control) {
  char id[40];
  std::snprintf(id, sizeof id, "0e0e0e0e-0000-4000-8000-%012d", control);
  return id;
}

// The real pointer (XTest), one xdotool step at a time.
void pointer(RunningApp& app, const std::vector<std::string>& steps) {
  test::xdotool(steps);
  app.settle();
}

void moveTo(RunningApp& app, std::pair<int, int> point) {
  pointer(app, test::mouseMoveTo(point));
}

// The whole screen, drag feedback included (it is a window of its own).
void screenGrab(RunningApp& app, const std::string& name) {
  const auto out = pdv::test::binaryDir() / "artifacts" / (name + ".png");
  int status = -1;
  const std::vector<std::string> argv{"import", "-window", "root", out.string()};
  Glib::spawn_sync("", argv, Glib::SPAWN_SEARCH_PATH, {}, nullptr, nullptr, &status);
  EXPECT_EQ(status, 0) << "import";
  app.settle();
}

// Today's date on this machine's clock and zone (the server's "today").
int localDayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 1000 + local.tm_yday;
}

bool showsText(RunningApp& app, const std::string& text) {
  for (const std::string& shown : app.shownTexts()) {
    if (shown == text) {
      return true;
    }
  }
  return false;
}

void workTheBoardOfTheDemoDay() {
  RunningApp app;
  test::signInToDashboard(app, "operador@demo.local");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  DashboardPage* page = nullptr;
  const std::string cooking = demoOrderId(9);
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<DashboardPage>();
    return page != nullptr && page->kanban() != nullptr &&
           page->kanban()->cardFor(demoOrderId(13)) != nullptr &&
           page->kanban()->cardFor(cooking) != nullptr;
  })) << "the day's orders reach the board";
  OrdersKanbanView* kanban = page->kanban();
  // The iFood delivery's open dispute stands in "Cancelamento Solicitado".
  EXPECT_EQ(kanban->shownColumns(), (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_EQ(kanban->column(0)->countLabel().get_text(), "2");
  EXPECT_EQ(kanban->column(2)->countLabel().get_text(), "3");
  EXPECT_EQ(kanban->closedBar().finishedChip().get_text(), "4 finalizados");
  EXPECT_EQ(kanban->closedBar().cancelledChip().get_text(), "1 cancelado");
  for (const char* text : {"Novos", "Em preparo", "Prontos", "Em entrega", "Ana Beatriz Souza",
                           "#9", "Para retirar · 1"}) {
    EXPECT_TRUE(showsText(app, text)) << text;
  }
  app.screenshot("e2e_board_1_kanban");
  step("kanban");

  // Drag the delivery order in the kitchen onto "Prontos".
  OrderCard* card = kanban->cardFor(cooking);
  ASSERT_NE(card, nullptr);
  // With the dispute's column beside the others the columns are narrower
  // and the card is the third of its column: bring it into view first.
  if (auto* scroller =
          dynamic_cast<Gtk::ScrolledWindow*>(card->get_ancestor(GTK_TYPE_SCROLLED_WINDOW))) {
    int x = 0;
    int y = 0;
    card->translate_coordinates(*scroller, 0, 0, x, y);
    auto adjustment = scroller->get_vadjustment();
    adjustment->set_value(adjustment->get_value() + y - 8);
    app.settle();
  }
  const auto grab = test::screenPointOf(*card, 40, 20);
  moveTo(app, grab);
  pointer(app, {"mousedown", "1"});
  moveTo(app, {grab.first + 12, grab.second + 2});
  moveTo(app, {grab.first + 25, grab.second + 4});
  ASSERT_TRUE(kanban->dragging().has_value()) << "25 px sideways picks the card up";
  Gtk::Widget& ready = *kanban->column(3);
  const auto target =
      test::screenPointOf(ready, ready.get_allocated_width() / 2, ready.get_allocated_height() / 2);
  moveTo(app, {target.first - 20, target.second});
  moveTo(app, target);
  EXPECT_TRUE(kanban->column(3)->hovering());
  app.screenshot("e2e_board_2_dragging");
  screenGrab(app, "e2e_board_2_dragging_screen");
  pointer(app, {"mouseup", "1"});
  ASSERT_TRUE(app.waitUntil([&] {
    const auto stored = app.container().read(orderRepositoryProvider)->getById(cooking);
    return stored && stored->statusCurrent == "ready";
  })) << "the drop moves the order";
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, cooking) == "ready"; }))
      << "the change reaches the server";
  EXPECT_TRUE(app.waitUntil([&] {
    OrdersKanbanView* board = page->kanban();
    return board != nullptr && board->column(2)->countLabel().get_text() == "2" &&
           board->column(3)->countLabel().get_text() == "3";
  })) << "the columns count the moved card where it went";
  app.screenshot("e2e_board_3_dropped");
  step("dragged");

  page->toolbar().viewModes().button(OrdersViewMode::list).clicked();
  ASSERT_TRUE(app.waitUntil([&] {
    auto* table = dynamic_cast<OrdersTableView*>(page->currentView());
    return table != nullptr && table->rows().size() == 14U;
  })) << "the list holds the whole day, closed orders too";
  app.screenshot("e2e_board_4_list");

  page->toolbar().viewModes().button(OrdersViewMode::cards).clicked();
  ASSERT_TRUE(app.waitUntil([&] {
    auto* cards = dynamic_cast<OrdersCardsView*>(page->currentView());
    return cards != nullptr && cards->cardFor(demoOrderId(6)) != nullptr;
  })) << "the cards view shows the day";
  app.screenshot("e2e_board_5_cards");

  page->toolbar().filterButton().clicked();
  OrdersFilterPanel* panel = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    panel = app.shown<OrdersFilterPanel>();
    return panel != nullptr && panel->chip("Entrega") != nullptr;
  }));
  panel->chip("Entrega")->clicked();
  EXPECT_TRUE(app.waitUntil([&] { return page->toolbar().filterBadge() == "1"; }))
      << "one filter counted on the toolbar";
  app.screenshot("e2e_board_6_filter");
  panel->clearButton().clicked();
  app.settle();
  EXPECT_FALSE(page->toolbar().filterBadge().has_value());
  step("views");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kBoardScenarios = [] {
  test::registerScenario("WorkTheBoardOfTheDemoDay", workTheBoardOfTheDemoDay);
  return true;
}();

TEST(BoardEndToEnd, TheDemoDayOnTheBoardDragAViewAndFilter) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  const auto attempt = [] {
    test::TempHome home;
    return test::runDemoScenario("WorkTheBoardOfTheDemoDay", "board-token", "demo-board-senha");
  };
  const int startedOn = localDayNumber();
  test::ChildRun run = attempt();
  if (!(run.exited && run.status == 0) && localDayNumber() != startedOn) {
    // The server lays the demo day out before "now" when it starts; a run that
    // crossed local midnight sees those orders as yesterday's. Once more,
    // wholly inside the new day.
    run = attempt();
  }
  EXPECT_TRUE(run.reached("kanban")) << run.output;
  EXPECT_TRUE(run.reached("dragged")) << run.output;
  EXPECT_TRUE(run.reached("views")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace board_e2e_test
}  // namespace pdv
