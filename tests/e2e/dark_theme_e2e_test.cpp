// Every page, dialog and sheet of the real program in the dark theme, each
// also drawn in the light theme right after it (the theme is switched
// there and back on every screen): whatever reads at 3:1 or better in the
// light theme must read at 3:1 or better in the dark one, and nothing may
// stay a light patch, measured from the pixels GTK draws (see
// contrast_audit.h). The screenshots of both themes are kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pdv/app/pdv_app.h"
#include "pdv/board/orders_filters.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/cashier/cashier_movement_dialogs.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/developer/realtime_logs_screen.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/pages/tables/tables_page.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/contrast_audit.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/courier_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"
#include "ui/app/ui_providers.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace dark_theme_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";

// Presses `widget` with the real pointer, in its middle.
void press(Gtk::Widget& widget) {
  test::clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

class ThemeAudit {
 public:
  explicit ThemeAudit(RunningApp& app) : app_(app) {}

  // Draws what `root` finds in the dark and then in the light theme and
  // fails on what the dark theme loses.
  void screen(const std::string& name, const std::function<Gtk::Widget*()>& root) {
    SCOPED_TRACE(name);
    switchTo(ThemeMode::dark);
    Gtk::Widget* inDark = root();
    ASSERT_NE(inDark, nullptr) << "nothing to measure";
    const test::ContrastShot dark = test::measureContrast(*inDark, "dark_theme_" + name + "_dark");
    switchTo(ThemeMode::light);
    Gtk::Widget* inLight = root();
    ASSERT_NE(inLight, nullptr) << "nothing to measure after the switch to light";
    const test::ContrastShot light =
        test::measureContrast(*inLight, "dark_theme_" + name + "_light");
    EXPECT_GT(dark.elements.size(), 0u) << "nothing measured";
    for (const std::string& fault : test::darkThemeFaults(dark, light)) {
      ADD_FAILURE() << name << ": " << fault;
    }
    step("audited " + name + " (" + std::to_string(dark.elements.size()) + " elements)");
  }

  // The window's content while no dialog or sheet is open.
  std::function<Gtk::Widget*()> page() {
    return [this]() -> Gtk::Widget* { return &app_.window(); };
  }
  // The dialog or sheet on top.
  std::function<Gtk::Widget*()> topmost() {
    return [this] { return app_.root().overlays().topmost(); };
  }

  void switchTo(ThemeMode mode) {
    const Brightness wanted = mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
    if (app_.container().read(themeModeProvider) != mode) {
      app_.container().read(themeModeProvider.notifier()).setThemeMode(mode).detach();
    }
    EXPECT_TRUE(app_.waitUntil([&] { return app_.root().theme().brightness() == wanted; }));
    // The change of theme is animated; the drawing is taken after it.
    app_.settleFor(400ms);
    // A page that is still fading in over the one before (the board's views
    // cross-fade) would be measured on a mix of both.
    EXPECT_TRUE(app_.waitUntil([this] { return !transitionRunning(); }))
        << "a page transition never ends";
  }

 private:
  bool transitionRunning() {
    bool running = false;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (!window->get_mapped()) {
        continue;
      }
      RunningApp::visit(*window, [&](Gtk::Widget& widget) {
        if (auto* stack = dynamic_cast<Gtk::Stack*>(&widget);
            stack != nullptr && stack->get_mapped() && stack->get_transition_running()) {
          running = true;
        }
        if (auto* revealer = dynamic_cast<Gtk::Revealer*>(&widget);
            revealer != nullptr && revealer->get_mapped() &&
            revealer->get_child_revealed() != revealer->get_reveal_child()) {
          running = true;
        }
      });
    }
    return running;
  }

  RunningApp& app_;
};

void closeTopWithEscape(RunningApp& app) {
  Gtk::Widget* top = app.root().overlays().topmost();
  app.pressKey(GDK_KEY_Escape);
  EXPECT_TRUE(app.waitUntil([&] { return app.root().overlays().topmost() != top; }))
      << "Escape closes the top dialog";
  app.settleFor(300ms);
}

void auditTheBoard(RunningApp& app, ThemeAudit& audit) {
  DashboardPage* board = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    board = app.shown<DashboardPage>();
    return board != nullptr && board->kanban() != nullptr &&
           board->kanban()->cardFor(test::kReadyDeliveryId) != nullptr &&
           board->courierStrip().get_visible() &&
           board->courierStrip().routeButton().get_visible();
  })) << "the demo day and its couriers on the board";
  audit.screen("board_kanban", audit.page());

  for (const char* view : {"Lista", "Cards"}) {
    Gtk::Button* button = app.buttonWithText(view);
    ASSERT_NE(button, nullptr) << view;
    press(*button);
    const OrdersViewMode wanted =
        std::string(view) == "Lista" ? OrdersViewMode::list : OrdersViewMode::cards;
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.container().read(effectiveOrdersViewModeProvider) == wanted; }));
    audit.screen(std::string("board_") + view, audit.page());
  }
  press(*app.buttonWithText("Kanban"));
  ASSERT_TRUE(app.waitUntil([&] {
    board = app.shown<DashboardPage>();
    return board != nullptr && board->kanban() != nullptr &&
           board->kanban()->cardFor(test::kReadyDeliveryId) != nullptr;
  }));

  // "Montar rota": the bar under the board and its count.
  press(board->courierStrip().routeButton().button());
  ASSERT_TRUE(app.waitUntil([&] { return board->routeBar().get_visible(); }));
  app.settle();
  // Pressed near its top edge, where the card has no buttons of its own.
  OrderCard* card = board->kanban()->cardFor(test::kReadyDeliveryId);
  test::clickAt(*card, card->get_allocated_width() / 2, 10);
  ASSERT_TRUE(app.waitUntil([&] { return board->routeBar().count().get_text() == "1 pedido"; }))
      << board->routeBar().count().get_text();
  audit.screen("route_assembly", audit.page());

  press(board->routeBar().dispatchButton());
  DispatchRouteSheet* sheet = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    sheet = app.shown<DispatchRouteSheet>();
    return sheet != nullptr && sheet->planArrived();
  })) << "the dispatch sheet and its plan";
  audit.screen("dispatch_sheet", audit.topmost());
  closeTopWithEscape(app);
  board = app.shown<DashboardPage>();
  ASSERT_NE(board, nullptr);
  if (board->routeBar().get_visible()) {
    press(board->routeBar().cancelButton());
    ASSERT_TRUE(app.waitUntil([&] { return !board->routeBar().get_visible(); }));
  }

  // A courier's conference of the shift.
  const std::vector<Gtk::Button*> chips = board->courierStrip().lineButtons();
  ASSERT_FALSE(chips.empty()) << "a courier on the strip";
  press(*chips.front());
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CourierConferenceSheet>() != nullptr; }));
  app.settleFor(400ms);
  audit.screen("conference_sheet", audit.topmost());
  closeTopWithEscape(app);
}

void auditTheCashier(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::cashier, "/cashier");
  CashierPage* cashier = test::shownCashierPage(app);
  ASSERT_NE(cashier, nullptr);
  audit.screen("cashier_closed", audit.page());
  cashier->run(CashierPage::Action::openClose);
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (opening = app.shown<OpenCashierDialog>()) != nullptr; }));
  app.type(opening->amountField(), "10000");
  audit.screen("open_cashier_dialog", audit.topmost());
  press(opening->actions().confirmButton());
  ASSERT_TRUE(app.waitUntil([&] { return test::registerOpen(app); }));
  app.settleFor(400ms);
  audit.screen("cashier_open", audit.page());
  cashier = test::shownCashierPage(app);
  ASSERT_NE(cashier, nullptr);
  cashier->run(CashierPage::Action::newCashierMovement);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CashierMovementDialog>() != nullptr; }));
  app.settleFor(300ms);
  audit.screen("cashier_movement_dialog", audit.topmost());
  closeTopWithEscape(app);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CashierMovementDialog>() == nullptr; }));
  app.settleFor(300ms);
}

void auditTheCustomers(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::customers, "/customers");
  CustomersPage* customers = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    customers = app.shown<CustomersPage>();
    return customers != nullptr && !customers->listedCustomers().empty();
  }));
  audit.screen("customers", audit.page());
  press(customers->newButton());
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CustomerDialog>() != nullptr; }));
  app.settleFor(300ms);
  audit.screen("customer_form", audit.topmost());
  closeTopWithEscape(app);
}

// The first drop-down of `root`, opened with the pointer: its list is a
// window of its own.
void auditAnOpenList(RunningApp& app, ThemeAudit& audit, Gtk::Widget& root,
                     const std::string& name) {
  Gtk::ComboBox* combo = nullptr;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    if (combo == nullptr && widget.get_mapped()) {
      combo = dynamic_cast<Gtk::ComboBox*>(&widget);
    }
  });
  ASSERT_NE(combo, nullptr) << "a drop-down in " << name;
  press(*combo);
  Gtk::Window* list = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window != &app.window() && window->get_mapped() &&
          window->get_window_type() == Gtk::WINDOW_POPUP &&
          window->get_type_hint() != Gdk::WINDOW_TYPE_HINT_TOOLTIP) {
        list = window;
      }
    }
    return list != nullptr;
  })) << "the drop-down's list opens";
  app.settleFor(300ms);
  audit.screen(name, [&]() -> Gtk::Widget* { return list; });
  test::xdotool({"key", "Escape"});
  EXPECT_TRUE(app.waitUntil([&] { return !list->get_mapped(); }));
}

void auditTheSettings(RunningApp& app, ThemeAudit& audit) {
  test::goByTheSidebar(app, SidebarDestination::settings, "/settings");
  SettingsPage* page = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (page = app.shown<SettingsPage>()) != nullptr; }));
  app.settleFor(400ms);
  audit.screen("settings", audit.page());
  auditAnOpenList(app, audit, *page, "settings_drop_down_list");
  // The cards further down.
  Gtk::ScrolledWindow* scroller = nullptr;
  RunningApp::visit(*page, [&](Gtk::Widget& widget) {
    if (scroller == nullptr && widget.get_mapped()) {
      scroller = dynamic_cast<Gtk::ScrolledWindow*>(&widget);
    }
  });
  ASSERT_NE(scroller, nullptr);
  auto adjustment = scroller->get_vadjustment();
  for (int part = 1; adjustment->get_value() + adjustment->get_page_size() < adjustment->get_upper();
       ++part) {
    adjustment->set_value(adjustment->get_value() + adjustment->get_page_size() * 0.9);
    app.settleFor(200ms);
    audit.screen("settings_" + std::to_string(part), audit.page());
    if (part > 8) {
      break;
    }
  }

  auto* about = dynamic_cast<AboutCard*>(page->card(SettingsCardKind::about));
  ASSERT_NE(about, nullptr);
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  ASSERT_TRUE(app.waitUntil([&] { return page->card(SettingsCardKind::developer) != nullptr; }));
  app.container().read(appRouterProvider)->go("/settings/developer/logs").detach();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<RealtimeLogsScreen>() != nullptr; }));
  app.settleFor(400ms);
  audit.screen("developer_logs", audit.page());
}

void auditASale(RunningApp& app, ThemeAudit& audit) {
  const std::string tab = test::openNewOrderTab(app);
  ASSERT_FALSE(tab.empty());
  ProductCard* product = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    product = page != nullptr ? page->productCard(kMistoQuente) : nullptr;
    return product != nullptr;
  }));
  audit.screen("catalog", audit.page());

  // The combo's panel, its places and the products they offer.
  ComboCard* combo = app.shown<ProductsPage>()->comboCard(test::kComboLancheId);
  ASSERT_NE(combo, nullptr);
  press(*combo);
  ASSERT_TRUE(app.waitUntil([&] { return test::comboCount(app, "slot-batata") == "1/1"; }))
      << "the combo's panel with its side dish placed";
  app.settleFor(400ms);
  audit.screen("combo_panel", [&]() -> Gtk::Widget* {
    Gtk::Widget* top = app.root().overlays().topmost();
    return top != nullptr ? top : &app.window();
  });
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return test::configuratorBars(app) == 0; }))
      << "Escape closes the combo's panel";
  app.settleFor(300ms);
  product = app.shown<ProductsPage>()->productCard(kMistoQuente);
  ASSERT_NE(product, nullptr);
  press(*product);
  CartPanel* cart = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    cart = app.shown<CartPanel>();
    return cart != nullptr && cart->continueButton() != nullptr &&
           cart->continueButton()->get_sensitive();
  })) << "the product reaches the cart";
  app.settleFor(300ms);
  audit.screen("catalog_with_cart", audit.page());

  Gtk::Widget* discount = test::namedWidget(app, "cart-discount");
  ASSERT_NE(discount, nullptr);
  press(*discount);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<ItemDiscountDialog>() != nullptr; }));
  app.settleFor(300ms);
  audit.screen("discount_dialog", audit.topmost());
  closeTopWithEscape(app);

  cart = app.shown<CartPanel>();
  ASSERT_TRUE(cart != nullptr && cart->continueButton() != nullptr);
  press(*cart->continueButton());
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<CheckoutScreen>() != nullptr; }));
  app.settleFor(500ms);
  audit.screen("checkout", audit.page());
}

void auditEveryScreen() {
  RunningApp app;
  test::signInToDashboard(app, test::kDemoOperatorEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  app.window().resize(1280, 800);
  // The operator's own switch: the sidebar's theme button.
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  press(sidebar->themeToggle());
  ASSERT_TRUE(app.waitUntil([&] { return app.root().theme().brightness() == Brightness::dark; }))
      << "the sidebar's button switches to the dark theme";
  step("dark");
  ThemeAudit audit(app);

  auditTheBoard(app, audit);
  step("board");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::goByTheSidebar(app, SidebarDestination::tables, "/tables");
  ASSERT_TRUE(app.waitUntil([&] {
    auto* tables = app.shown<TablesPage>();
    return tables != nullptr && !tables->map().cards().empty();
  }));
  app.settleFor(300ms);
  audit.screen("tables", audit.page());
  app.container().read(appRouterProvider)->go("/dashboard/history").detach();
  ASSERT_TRUE(app.waitForLocation("/dashboard/history"));
  app.settleFor(500ms);
  audit.screen("history", audit.page());

  auditTheCashier(app, audit);
  step("cashier");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  auditTheCustomers(app, audit);
  step("customers");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  if (sidebar = app.shown<AppSidebar>(); sidebar && sidebar->tileFor(SidebarDestination::inbox)) {
    test::goByTheSidebar(app, SidebarDestination::inbox, "/inbox");
    app.settleFor(500ms);
    audit.screen("inbox", audit.page());
  }
  auditTheSettings(app, audit);
  step("settings");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::goByTheSidebar(app, SidebarDestination::dashboard, "/dashboard");
  auditASale(app, audit);
  step("sale");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("AuditEveryScreenInTheDarkTheme", auditEveryScreen);
  return true;
}();

TEST(DarkThemeEndToEnd, EveryScreenReadsInTheDarkThemeAsInTheLightOne) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::string password = "demo-dark-senha";
  // A store that issues NFC-e: the settings page shows its fiscal card.
  test::installFakeFiscalSigner(home.path());
  test::StandinProcess server = test::startFiscalServer("dark-token", password, {});
  const test::ChildRun run = test::runScenario(
      "AuditEveryScreenInTheDarkTheme",
      {{"PDV_API_BASE_URL", server.baseUrl()},
       {"PDV_E2E_PASSWORD", password},
       // The desktop prefers light and nothing of the machine is read.
       {"GSETTINGS_BACKEND", "memory"}});
  for (const char* reached : {"dark", "board", "cashier", "customers", "settings", "sale"}) {
    EXPECT_TRUE(run.reached(reached)) << reached << "\n" << run.output;
  }
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace dark_theme_e2e_test
}  // namespace pdv
