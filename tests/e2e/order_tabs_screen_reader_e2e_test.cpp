// Order tabs opened and closed while a screen reader reads the window, end
// to end with the real program against the stand-in server: every press is
// the display's real pointer. A tab opens from the sidebar and another from
// "+ Novo Pedido", the second closes from its chip once the tooltip of its
// cross has shown, the first sells a product in cash and is created, and
// the new order's card settles on the board. Between the steps the whole
// accessibility tree is read, and with it every object the accessibility
// signals named on the way, registered as the desktop's bridge does
// (closed tabs' widgets and the tooltip's window among them). GLib, GTK and
// ATK log no warning or critical on the way, and the application's log
// records no framework error.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/logging/log_entry_repository.h"
#include "core/logging/log_persistence_service.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "pdv/shell/app_sidebar.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/framework_log_watch.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace order_tabs_screen_reader_e2e_test {
namespace {

using test::RunningApp;
using test::step;

constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";

// A click of the real pointer at (x, y) of `widget`, then what it started.
void press(RunningApp& app, Gtk::Widget& widget, int x, int y) {
  test::clickAt(widget, x, y);
  app.settle();
}

void pressCentre(RunningApp& app, Gtk::Widget& widget) {
  press(app, widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

// The framework errors the application's log holds.
std::size_t recordedFrameworkErrors() {
  LogPersistenceService& service = LogPersistenceService::instance();
  service.flush();
  if (!service.repository()) {
    return 0;
  }
  return service.repository()->getLogs(LogLevel::error, std::string("UI framework error")).size();
}

// The whole window, then every object the reader was told of on the way.
void readTheWindow(RunningApp& app, test::AccessibleEventFollower& reader,
                   const std::string& when) {
  SCOPED_TRACE(when);
  EXPECT_GT(test::readAccessibleTree(GTK_WIDGET(app.window().gobj())), 1);
  reader.readHeard();
}

// The tooltip window on screen, or none.
GtkWidget* shownTooltip() {
  GtkWidget* shown = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
        gtk_widget_get_mapped(GTK_WIDGET(window))) {
      shown = GTK_WIDGET(window);
    }
  }
  g_list_free(windows);
  return shown;
}

std::size_t openTabs(RunningApp& app) {
  return app.container().read(openOrdersProvider).tabs.size();
}

OrderCard* boardCardOf(RunningApp& app, const std::string& orderId) {
  OrderCard* found = nullptr;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_mapped() && widget.get_name() == "order-card-" + orderId) {
      found = dynamic_cast<OrderCard*>(&widget);
    }
  });
  return found;
}

void openAndCloseTabsWhileAScreenReaderReads() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  // The application's own hook keeps recording behind the watch.
  test::FrameworkLogWatch log(&LogPersistenceService::instance());
  const std::size_t errorsBefore = recordedFrameworkErrors();
  test::AccessibleEventFollower reader;
  readTheWindow(app, reader, "the board");
  step("signed in");

  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  pressCentre(app, *sidebar->tileFor(SidebarDestination::cardapio));
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/new/"); }))
      << app.location();
  const std::string first = app.location().substr(std::string("/orders/new/").size());

  // "+ Novo Pedido", pressed on its dashed outline.
  auto* strip = app.shown<OrderTabStrip>();
  ASSERT_NE(strip, nullptr);
  Gtk::Widget* outline = nullptr;
  RunningApp::visit(strip->newTabButton(), [&](Gtk::Widget& widget) {
    if (widget.get_name() == "new-tab-outline") {
      outline = &widget;
    }
  });
  ASSERT_NE(outline, nullptr);
  press(app, *outline, 1, outline->get_allocated_height() / 2);
  ASSERT_TRUE(app.waitUntil([&] {
    return openTabs(app) == 2 && app.location() != "/orders/new/" + first;
  })) << "the outline takes the press from the button";
  readTheWindow(app, reader, "two tabs");
  step("two tabs");

  // The second tab, still empty, closes at once from its chip. The pointer
  // rests on the cross until its tooltip shows, and the reader is told of
  // the tooltip's window while it stands.
  ASSERT_EQ(strip->chips().size(), 2u);
  Gtk::Widget& cross = strip->chips().back()->closeButton();
  const auto crossCentre =
      test::screenPointOf(cross, cross.get_allocated_width() / 2, cross.get_allocated_height() / 2);
  test::xdotool(test::mouseMoveTo(crossCentre));
  GtkWidget* tooltip = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    tooltip = shownTooltip();
    return tooltip != nullptr;
  })) << "no tooltip on the cross";
  readTheWindow(app, reader, "the cross's tooltip");
  // GTK destroys the tooltip's window a moment after it hides.
  g_object_add_weak_pointer(G_OBJECT(tooltip), reinterpret_cast<gpointer*>(&tooltip));
  test::xdotool({"click", "1"});
  app.settle();
  ASSERT_TRUE(app.waitUntil([&] { return app.location() == "/orders/new/" + first; }))
      << app.location();
  EXPECT_EQ(openTabs(app), 1u);
  const bool tooltipGone = app.waitUntil([&] { return tooltip == nullptr; });
  if (tooltip != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(tooltip), reinterpret_cast<gpointer*>(&tooltip));
  }
  ASSERT_TRUE(tooltipGone) << "the tooltip's window outlives its tab";
  readTheWindow(app, reader, "the second tab closed");
  step("tab closed");

  ProductCard* product = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    product = page != nullptr ? page->productCard(kMistoQuente) : nullptr;
    return product != nullptr;
  }));
  pressCentre(app, *product);
  CartPanel* cart = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    cart = app.shown<CartPanel>();
    return cart != nullptr && cart->continueButton() != nullptr &&
           cart->continueButton()->get_sensitive();
  }));
  pressCentre(app, *cart->continueButton());
  PaymentPanel* panel = test::checkoutPanel(app, "e2e_screen_reader_no_payments");
  ASSERT_NE(panel, nullptr);
  const std::vector<std::string> methods = panel->payments().card().chips()->chipLabels();
  const auto cash = std::find(methods.begin(), methods.end(), "Dinheiro");
  ASSERT_NE(cash, methods.end()) << ::testing::PrintToString(methods);
  pressCentre(app, *panel->payments().card().chips()->chipButtons().at(
                       static_cast<std::size_t>(cash - methods.begin())));
  ASSERT_TRUE(app.waitUntil([&] {
    return panel->payments().badge().text() == "Pagamento completo";
  })) << panel->payments().badge().text();
  readTheWindow(app, reader, "the checkout");
  step("checkout");

  std::set<std::string> known;
  const std::string storeId = app.container().read(activeStoreIdProvider).value_or("");
  auto orders = app.container().read(orderRepositoryProvider);
  for (const auto& order : orders->getByStore(storeId)) {
    known.insert(order->id);
  }
  ASSERT_EQ(panel->submit().control().main.label, "Criar");
  pressCentre(app, *panel->submit().mainButton());
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << app.location();
  std::string created;
  ASSERT_TRUE(app.waitUntil([&] {
    for (const auto& order : orders->getByStore(storeId)) {
      if (!known.contains(order->id)) {
        created = order->id;
      }
    }
    return !created.empty();
  }));
  // The new order's card shows on the board and its pulse runs out.
  ASSERT_TRUE(app.waitUntil([&] {
    OrderCard* card = boardCardOf(app, created);
    return card != nullptr && card->pulseValue() == 0;
  })) << "no card of "
      << created << " at " << app.location();
  readTheWindow(app, reader, "the board with the new order");
  ASSERT_TRUE(app.waitUntil([&] {
    const auto& pending = app.container().read(pendingSyncCountStreamProvider);
    return pending.hasValue() && pending.value() == 0;
  })) << "the new order reaches the server";
  step("created");

  EXPECT_GT(reader.kept(), 0u) << "the reader was told of nothing";
  EXPECT_TRUE(log.seen().empty()) << ::testing::PrintToString(log.seen());
  EXPECT_EQ(recordedFrameworkErrors(), errorsBefore);
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("OpenAndCloseTabsWhileAScreenReaderReads",
                         openAndCloseTabsWhileAScreenReaderReads);
  return true;
}();

TEST(OrderTabsEndToEnd, OpenedAndClosedWhileAScreenReaderReadsWithoutAFrameworkComplaint) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run = test::runDemoScenario("OpenAndCloseTabsWhileAScreenReaderReads",
                                                   "reader-token", "demo-reader-senha");
  for (const char* reached : {"two tabs", "tab closed", "checkout", "created"}) {
    EXPECT_TRUE(run.reached(reached)) << reached << "\n" << run.output;
  }
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace order_tabs_screen_reader_e2e_test
}  // namespace pdv
