// The program on a small screen, end to end: the X server itself is 800 by
// 600 or 1024 by 768 (the suite starts one of each for these tests), not a
// smaller window on a large screen. The window opens no larger than the
// screen, and the board in each of its views, pressed with the real pointer,
// and the checkout keep it there: what does not fit scrolls inside. Each view
// is drawn in the light and the dark theme.
#include <gtest/gtest.h>

#include <string>

#include "pdv/app/pdv_app.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/board/orders_list_views.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace small_screen_e2e_test {
namespace {

using test::RunningApp;
using test::step;

constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";

// The part of the screen a window may take (the whole screen here: no
// desktop panels on the test's X server).
Gdk::Rectangle workArea() {
  Gdk::Rectangle area;
  Glib::RefPtr<Gdk::Display> display = Gdk::Display::get_default();
  if (Glib::RefPtr<Gdk::Monitor> monitor = display->get_monitor(0)) {
    monitor->get_workarea(area);
  }
  return area;
}

bool transitionRunning(RunningApp& app) {
  bool running = false;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (auto* stack = dynamic_cast<Gtk::Stack*>(&widget);
        stack != nullptr && stack->get_mapped() && stack->get_transition_running()) {
      running = true;
    }
  });
  return running;
}

void switchTheme(RunningApp& app, ThemeMode mode) {
  const Brightness wanted = mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
  if (app.container().read(themeModeProvider) != mode) {
    app.container().read(themeModeProvider.notifier()).setThemeMode(mode).detach();
  }
  EXPECT_TRUE(app.waitUntil([&] { return app.root().theme().brightness() == wanted; }));
}

// The window is the work area's size and everything in it fits; then its
// drawing in both themes.
void expectFitsTheScreen(RunningApp& app, const std::string& what) {
  SCOPED_TRACE(what);
  const Gdk::Rectangle area = workArea();
  EXPECT_TRUE(app.waitUntil([&] { return !transitionRunning(app); }))
      << "a page transition never ends";
  // A row of chips lays itself out again once it has its width: measured
  // before that, its new chips have no width yet.
  EXPECT_TRUE(app.awaitStill());
  EXPECT_LE(app.window().get_allocated_height(), area.get_height());
  for (const std::string& fault : test::horizontalOverflow(app.window(), area.get_width())) {
    ADD_FAILURE() << what << ": " << fault;
  }
  const std::string size =
      std::to_string(area.get_width()) + "x" + std::to_string(area.get_height());
  app.screenshot("small_screen_" + size + "_" + what + "_light");
  switchTheme(app, ThemeMode::dark);
  app.settle();
  app.screenshot("small_screen_" + size + "_" + what + "_dark");
  EXPECT_EQ(app.window().get_allocated_width(), area.get_width()) << "the dark theme widened it";
  switchTheme(app, ThemeMode::light);
  app.settle();
}

// Presses the board's view button for `mode` with the real pointer and waits
// until the view is the one shown.
template <class View>
View* pressView(RunningApp& app, DashboardPage& page, OrdersViewMode mode) {
  Gtk::Button& button = page.toolbar().viewModes().button(mode);
  test::clickAt(button, button.get_allocated_width() / 2, button.get_allocated_height() / 2);
  View* view = nullptr;
  EXPECT_TRUE(app.waitUntil([&] {
    view = dynamic_cast<View*>(page.currentView());
    return view != nullptr && view->get_mapped();
  })) << "the press on the view button shows no other view";
  return view;
}

// Presses the middle of `widget` with the real pointer, once it is laid out
// and its middle lies on the screen.
bool press(RunningApp& app, Gtk::Widget& widget, const std::string& what) {
  const Gdk::Rectangle area = workArea();
  int x = 0;
  int y = 0;
  const bool onScreen = app.waitUntil([&] {
    if (!widget.get_mapped() || widget.get_allocated_width() < 2) {
      return false;
    }
    return widget.translate_coordinates(app.window(), widget.get_allocated_width() / 2,
                                        widget.get_allocated_height() / 2, x, y) &&
           x >= 0 && y >= 0 && x < area.get_width() && y < area.get_height();
  });
  if (!onScreen) {
    ADD_FAILURE() << what << " is not on the screen (" << x << "," << y << ")";
    return false;
  }
  test::clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
  return true;
}

// A sale of `productId` up to the checkout, every step a press of the
// pointer: the menu in the rail, the product, on a narrow screen the cart
// bar that opens the cart, and "Continuar".
bool startSaleWithThePointer(RunningApp& app, const std::string& productId) {
  AppSidebar* sidebar = app.shown<AppSidebar>();
  if (sidebar == nullptr || !press(app, *sidebar->tileFor(SidebarDestination::cardapio), "menu")) {
    ADD_FAILURE() << "no menu tile at " << app.location();
    return false;
  }
  ProductCard* product = nullptr;
  if (!app.waitUntil([&] {
        auto* page = app.shown<ProductsPage>();
        product = page != nullptr ? page->productCard(productId) : nullptr;
        return product != nullptr;
      })) {
    ADD_FAILURE() << "product " << productId << " not in the catalog";
    return false;
  }
  EXPECT_TRUE(app.awaitStill());
  if (!press(app, *product, "the product")) {
    return false;
  }
  OrderCatalogView* catalog = app.shown<OrderCatalogView>();
  if (catalog == nullptr) {
    ADD_FAILURE() << "no catalogue at " << app.location();
    return false;
  }
  if (!catalog->wide()) {
    CatalogCartBar* bar = catalog->cartBar();
    if (bar == nullptr || !app.waitUntil([&] { return bar->filled(); }) ||
        !press(app, *bar, "the cart bar")) {
      ADD_FAILURE() << "no filled cart bar";
      return false;
    }
  }
  CartPanel* cart = nullptr;
  if (!app.waitUntil([&] {
        cart = app.shown<CartPanel>();
        return cart != nullptr && cart->continueButton() != nullptr &&
               cart->continueButton()->get_sensitive() && cart->continueButton()->get_mapped();
      })) {
    ADD_FAILURE() << "the cart cannot continue";
    return false;
  }
  EXPECT_TRUE(app.awaitStill());
  return press(app, *cart->continueButton(), "Continuar");
}

void boardAndCheckoutOnTheScreen() {
  RunningApp app;
  const Gdk::Rectangle area = workArea();
  step("screen " + std::to_string(area.get_width()) + "x" + std::to_string(area.get_height()));
  ASSERT_GT(area.get_width(), 0);
  EXPECT_TRUE(app.waitUntil([&] {
    return app.window().get_allocated_width() == area.get_width() &&
           app.window().get_allocated_height() == area.get_height();
  })) << "the window opened " << app.window().get_allocated_width() << "x"
      << app.window().get_allocated_height();

  test::signInToDashboard(app, "operador@demo.local");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  DashboardPage* page = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<DashboardPage>();
    return page != nullptr && page->kanban() != nullptr && !page->kanban()->shownColumns().empty();
  }));
  expectFitsTheScreen(app, "kanban");
  step("kanban");

  ASSERT_NE((pressView<OrdersTableView>(app, *page, OrdersViewMode::list)), nullptr);
  expectFitsTheScreen(app, "list");
  ASSERT_NE((pressView<OrdersCardsView>(app, *page, OrdersViewMode::cards)), nullptr);
  expectFitsTheScreen(app, "cards");
  // Back on the kanban, which used to widen the window again.
  OrdersKanbanView* kanban = pressView<OrdersKanbanView>(app, *page, OrdersViewMode::kanban);
  ASSERT_NE(kanban, nullptr);
  expectFitsTheScreen(app, "kanban_again");
  step("views");

  ASSERT_TRUE(startSaleWithThePointer(app, kMistoQuente));
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CheckoutScreen>() != nullptr; }));
  expectFitsTheScreen(app, "checkout");
  step("checkout");

  // "Painel" in the rail, which used to give the window the kanban's width
  // back.
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  ASSERT_TRUE(press(app, *sidebar->tileFor(SidebarDestination::dashboard), "Painel"));
  ASSERT_TRUE(app.waitUntil([&] {
    DashboardPage* board = app.shown<DashboardPage>();
    return board != nullptr && board->currentView() != nullptr &&
           board->currentView()->get_mapped();
  })) << "the press on Painel shows no board; at " << app.location();
  expectFitsTheScreen(app, "painel");
  step("painel");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kSmallScreenScenarios = [] {
  test::registerScenario("BoardAndCheckoutOnTheScreen", boardAndCheckoutOnTheScreen);
  return true;
}();

// Runs on the X servers of the small sizes only (see tests/CMakeLists.txt).
TEST(SmallScreenEndToEnd, TheWindowTheBoardsViewsAndTheCheckoutStayOnTheScreen) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run = test::runDemoScenario("BoardAndCheckoutOnTheScreen",
                                                   "small-screen-token", "demo-small-senha");
  for (const char* reached : {"kanban", "views", "checkout", "painel"}) {
    EXPECT_TRUE(run.reached(reached)) << reached << "\n" << run.output;
  }
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace small_screen_e2e_test
}  // namespace pdv
