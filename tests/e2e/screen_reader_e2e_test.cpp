// A screen reader reads the window while the operator works, end to end
// with the real program against the stand-in server and the desktop's real
// accessibility stack: the program's toolkit bridge on the accessibility bus
// of a private session, at-spi2-core's registry, and a reader in a process
// of its own (libatspi) that listens to the program's events all along and
// reads the whole tree after each step: every object's name, role and
// states, and of every showing element its extents, text and actions. Every
// press is the display's real pointer, every key a real key event.
//
// The steps: the sign-in, a sale with a cart line's discount dialog opened
// and closed, its checkout and "Criar e finalizar" with the NFC-e
// questions, Clientes → "Novo Cliente" and its address form, an order
// opened from the board and left with Escape, an order tab closed from its
// chip (its cross's tooltip shown first), and the dispatch sheet opened and
// closed. GLib, GTK and ATK log no warning or critical on the way (neither
// on standard error nor as a framework error in the application's log), and
// the reader hears no name that the toolkit made up in English from an
// icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/logging/log_entry_repository.h"
#include "core/logging/log_persistence_service.h"
#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/couriers/courier_shift_strip.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/courier_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/screen_reader.h"
#include "tests/e2e/support/standin_process.h"
#include "ui/widgets/split_action_button.h"
#include "tests/support/framework_log_watch.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"

namespace pdv {
namespace screen_reader_e2e_test {
namespace {

using test::RunningApp;
using test::ScreenReader;
using test::step;

constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";
// The demo day's delivery ready on the counter (#7), the one a route takes.
constexpr const char* kReadyDelivery = "0e0e0e0e-0000-4000-8000-000000000007";

// A click of the real pointer at the centre of `widget`, then what it
// started.
void press(RunningApp& app, Gtk::Widget& widget) {
  test::clickAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
  app.settle();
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

// The first mapped widget named `name`.
Gtk::Widget* named(RunningApp& app, const std::string& name) {
  Gtk::Widget* found = nullptr;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_mapped() && widget.get_name() == name) {
      found = &widget;
    }
  });
  return found;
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


// The reader reads the window; what it read is kept for the parent.
void readTheWindow(RunningApp& app, ScreenReader& reader, const std::string& when) {
  const ScreenReader::Reading reading = reader.read(app, when);
  EXPECT_GT(reading.objects, 10) << when;
  // A step changes some hundreds of objects; far more is a widget
  // signalling in a loop, which keeps the program busy answering.
  EXPECT_LT(reading.events, 50000) << "an event storm before reading " << when;
  step("read " + when + " " + std::to_string(reading.objects));
}

// 1. A sale: Misto Quente in a new tab, the cart line's discount dialog
// opened and closed with Escape, the checkout paid in cash, then "Criar e
// finalizar" from the main button's menu and the NFC-e questions answered
// ("Emitir", no CPF).
void sellWithTheDiscountDialog(RunningApp& app, ScreenReader& reader) {
  const std::unordered_set<std::string> before = test::storedOrderIds(app);
  const std::string tab = test::openNewOrderTab(app);
  ASSERT_FALSE(tab.empty());
  ProductCard* product = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    product = page != nullptr ? page->productCard(kMistoQuente) : nullptr;
    return product != nullptr;
  }));
  // The catalog lays its cards out before one is pressed.
  app.settle();
  press(app, *product);
  Gtk::Widget* discount = nullptr;
  const bool added = app.waitUntil(
      [&] {
        discount = named(app, "cart-discount");
        return discount != nullptr;
      });
  app.screenshot("e2e_screen_reader_cart");
  ASSERT_TRUE(added) << "no cart line with its discount button";
  readTheWindow(app, reader, "the cart");
  press(app, *discount);
  ItemDiscountDialog* dialog = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    dialog = app.shown<ItemDiscountDialog>();
    return dialog != nullptr;
  })) << "no discount dialog";
  readTheWindow(app, reader, "the discount dialog");
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<ItemDiscountDialog>() == nullptr; }))
      << "the discount dialog stays";
  readTheWindow(app, reader, "the discount dialog closed");
  step("discount dialog");

  CartPanel* cart = app.shown<CartPanel>();
  ASSERT_TRUE(cart != nullptr && cart->continueButton() != nullptr);
  press(app, *cart->continueButton());
  PaymentPanel* panel = test::checkoutPanel(app, "e2e_screen_reader_no_payments");
  ASSERT_NE(panel, nullptr);
  readTheWindow(app, reader, "the checkout");
  const std::vector<std::string> methods = panel->payments().card().chips()->chipLabels();
  const auto cash = std::find(methods.begin(), methods.end(), "Dinheiro");
  ASSERT_NE(cash, methods.end()) << ::testing::PrintToString(methods);
  press(app, *panel->payments().card().chips()->chipButtons().at(
                 static_cast<std::size_t>(cash - methods.begin())));
  ASSERT_TRUE(app.waitUntil([&] {
    return panel->payments().badge().text() == "Pagamento completo";
  })) << panel->payments().badge().text();
  readTheWindow(app, reader, "the checkout paid");
  step("checkout");

  MobileSubmitButton& submit = panel->submit();
  ASSERT_TRUE(app.waitUntil([&] {
    return !submit.busy() && submit.splitButton() != nullptr;
  })) << "no menu beside " << submit.control().main.label;
  press(app, submit.splitButton()->trigger());
  Gtk::MenuItem* finish = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    Gtk::Menu* menu = submit.splitButton()->menu();
    if (menu == nullptr || !menu->get_mapped()) {
      return false;
    }
    for (Gtk::Widget* entry : menu->get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(entry);
      if (item != nullptr && item->get_mapped() && test::showsLabel(*item, "Criar e finalizar")) {
        finish = item;
      }
    }
    return finish != nullptr;
  })) << "no \"Criar e finalizar\" in the menu";
  readTheWindow(app, reader, "the checkout's menu");
  press(app, *finish);

  FiscalEmissionDialog* prompt = test::emissionAt(app, FiscalEmissionDialog::Phase::prompt);
  ASSERT_NE(prompt, nullptr) << "no NFC-e question: " << test::shownTextLine(app);
  readTheWindow(app, reader, "the NFC-e question");
  Gtk::Button* emit = test::buttonIn(*prompt, "Emitir");
  ASSERT_NE(emit, nullptr);
  press(app, *emit);
  FiscalEmissionDialog* document = test::emissionAt(app, FiscalEmissionDialog::Phase::document);
  ASSERT_NE(document, nullptr) << "no CPF/CNPJ step: " << test::shownTextLine(app);
  readTheWindow(app, reader, "the NFC-e document");
  Gtk::Button* noDocument = test::buttonIn(*document, "Cancelar");
  ASSERT_NE(noDocument, nullptr);
  press(app, *noDocument);
  const std::string order = test::newOrderSince(app, before);
  ASSERT_FALSE(order.empty());
  ASSERT_TRUE(test::waitForAuthorisedNote(app, order)) << test::shownTextLine(app);
  readTheWindow(app, reader, "the NFC-e outcome");
  step("nfce");
}

// 2. Clientes → "Novo Cliente", its address form, each closed with Escape.
void openTheCustomerForms(RunningApp& app, ScreenReader& reader) {
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  press(app, *sidebar->tileFor(SidebarDestination::customers));
  CustomersPage* page = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<CustomersPage>();
    return page != nullptr;
  })) << app.location();
  readTheWindow(app, reader, "Clientes");
  press(app, page->newButton());
  Gtk::Widget* addAddress = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    addAddress = named(app, "customer-add-address");
    return addAddress != nullptr;
  })) << "no customer form";
  readTheWindow(app, reader, "Novo Cliente");
  press(app, *addAddress);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<AddressDialog>() != nullptr; }))
      << "no address form";
  readTheWindow(app, reader, "Novo Endereço");
  // Escape leaves the address form first, then the customer form.
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<AddressDialog>() == nullptr; }))
      << "the address form stays";
  ASSERT_NE(named(app, "customer-dialog"), nullptr) << "Escape closed the customer form too";
  readTheWindow(app, reader, "Novo Endereço closed");
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return named(app, "customer-dialog") == nullptr; }))
      << "the customer form stays";
  readTheWindow(app, reader, "Novo Cliente closed");
  step("customers");
}

// 3. An order of the board opened and left with Escape.
DashboardPage* board(RunningApp& app) {
  AppSidebar* sidebar = app.shown<AppSidebar>();
  if (sidebar == nullptr) {
    ADD_FAILURE() << "no sidebar at " << app.location();
    return nullptr;
  }
  press(app, *sidebar->tileFor(SidebarDestination::dashboard));
  DashboardPage* page = nullptr;
  if (!app.waitUntil([&] {
        page = app.shown<DashboardPage>();
        return page != nullptr && page->kanban() != nullptr &&
               page->kanban()->cardFor(kReadyDelivery) != nullptr &&
               page->kanban()->cardFor(kReadyDelivery)->get_mapped();
      })) {
    ADD_FAILURE() << "no board with #7 at " << app.location();
    return nullptr;
  }
  return page;
}

void openAnOrderFromTheBoard(RunningApp& app, ScreenReader& reader) {
  DashboardPage* page = board(app);
  ASSERT_NE(page, nullptr);
  readTheWindow(app, reader, "the board");
  press(app, *page->kanban()->cardFor(kReadyDelivery));
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/"); }))
      << app.location();
  readTheWindow(app, reader, "the board's order");
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << app.location();
  readTheWindow(app, reader, "the board's order left");
  step("board order");
}

// 4. A new tab closed from its chip once the tooltip of its cross showed.
void closeATab(RunningApp& app, ScreenReader& reader) {
  const std::string tab = test::openNewOrderTab(app);
  ASSERT_FALSE(tab.empty());
  // The tab's page and its strip are built a moment after the route moves.
  OrderTabStrip* strip = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    strip = app.shown<OrderTabStrip>();
    return strip != nullptr && !strip->chips().empty() && strip->chips().back()->get_mapped();
  })) << "no tab strip with the new tab at " << app.location();
  const std::size_t before = openTabs(app);
  Gtk::Widget& cross = strip->chips().back()->closeButton();
  // The pointer comes onto the cross from its chip's label, as a hand
  // moves: the toolkit times the tooltip from the pointer's entering it.
  Gtk::Widget& chip = *strip->chips().back();
  test::xdotool(test::mouseMoveTo(test::screenPointOf(chip, 8, chip.get_allocated_height() / 2)));
  app.settle();
  test::xdotool(test::mouseMoveTo(test::screenPointOf(cross, cross.get_allocated_width() / 2,
                                                      cross.get_allocated_height() / 2)));
  GtkWidget* tooltip = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        tooltip = shownTooltip();
        return tooltip != nullptr;
      }))
      << "no tooltip on the cross";
  readTheWindow(app, reader, "the cross's tooltip");
  test::xdotool({"click", "1"});
  app.settle();
  ASSERT_TRUE(app.waitUntil([&] { return openTabs(app) == before - 1; }));
  // The tooltip's window goes a moment after it hides.
  ASSERT_TRUE(app.waitUntil([&] { return shownTooltip() == nullptr; }));
  readTheWindow(app, reader, "the tab closed");
  step("tab closed");
}

// 5. "Montar rota" with the ready delivery, the dispatch sheet opened and
// closed with Escape, the assembly cancelled.
void openTheDispatchSheet(RunningApp& app, ScreenReader& reader) {
  DashboardPage* page = board(app);
  ASSERT_NE(page, nullptr);
  CourierShiftStrip& strip = page->courierStrip();
  ASSERT_TRUE(app.waitUntil([&] {
    return strip.get_mapped() && strip.routeButton().button().get_mapped();
  })) << "no couriers on the board";
  press(app, strip.routeButton().button());
  RouteSelectionBar& bar = page->routeBar();
  ASSERT_TRUE(app.waitUntil([&] { return bar.get_mapped(); })) << "route assembly starts";
  press(app, *page->kanban()->cardFor(kReadyDelivery));
  ASSERT_TRUE(app.waitUntil([&] { return bar.dispatchButton().get_sensitive(); }))
      << bar.count().get_text();
  readTheWindow(app, reader, "the route assembly");
  press(app, bar.dispatchButton());
  ASSERT_TRUE(app.waitUntil([&] {
    auto* sheet = app.shown<DispatchRouteSheet>();
    return sheet != nullptr && sheet->planArrived();
  })) << "no dispatch sheet";
  readTheWindow(app, reader, "the dispatch sheet");
  app.pressKey(GDK_KEY_Escape);
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<DispatchRouteSheet>() == nullptr; }))
      << "the dispatch sheet stays";
  readTheWindow(app, reader, "the dispatch sheet closed");
  if (bar.get_mapped()) {
    press(app, bar.cancelButton());
    ASSERT_TRUE(app.waitUntil([&] { return !bar.get_mapped(); }));
  }
  readTheWindow(app, reader, "the board again");
  step("dispatch sheet");
}

void readWhileTheOperatorWorks() {
  // The application's own hook keeps recording behind the watch.
  RunningApp app;
  test::FrameworkLogWatch log(&LogPersistenceService::instance());
  ScreenReader reader;
  readTheWindow(app, reader, "the sign-in");
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  // The terminal's own numbering, as the settings' numbering dialog stores
  // it: without it the sale's note is refused before it is signed.
  app.container().read(preferencesServiceProvider)->saveFiscalNumbering(1, 1);
  const std::size_t errorsBefore = recordedFrameworkErrors();
  readTheWindow(app, reader, "signed in");
  step("signed in");
  // A sale is finished only with the register open.
  test::openRegister(app, "10000");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }

  for (auto* part : {sellWithTheDiscountDialog, openTheCustomerForms, openAnOrderFromTheBoard,
                     closeATab, openTheDispatchSheet}) {
    part(app, reader);
    if (::testing::Test::HasFatalFailure()) {
      app.screenshot("e2e_screen_reader_failed");
      break;
    }
  }

  EXPECT_TRUE(log.seen().empty()) << ::testing::PrintToString(log.seen());
  EXPECT_EQ(recordedFrameworkErrors(), errorsBefore);
  EXPECT_TRUE(reader.englishNames().empty())
      << "named in English: " << ::testing::PrintToString(reader.englishNames());
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("ReadWhileTheOperatorWorks", readWhileTheOperatorWorks);
  return true;
}();

// What GLib's default handler writes on standard error at warning level or
// worse for the toolkit's libraries ("Gtk-CRITICAL **", "Atk-CRITICAL **").
std::vector<std::string> frameworkComplaints(const std::string& output) {
  std::vector<std::string> complaints;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) {
      end = output.size();
    }
    const std::string line = output.substr(start, end - start);
    for (const char* level : {"-CRITICAL **", "-WARNING **"}) {
      if (line.find(level) != std::string::npos) {
        complaints.push_back(line);
      }
    }
    start = end + 1;
  }
  return complaints;
}

TEST(ScreenReaderEndToEnd, ReadsEveryStepOverTheAccessibilityBusWithoutAFrameworkComplaint) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  test::installFakePrintClient(home.path());
  test::installFakeFiscalSigner(home.path());
  const std::string token = "reader-token";
  const std::string password = "demo-reader-senha";
  test::PrivateSessionBus bus;
  test::StandinProcess server = test::startFiscalServer(token, password, {});
  std::map<std::string, std::string> env = bus.childEnvironment();
  env["PDV_API_BASE_URL"] = server.baseUrl();
  env["PDV_E2E_PASSWORD"] = password;
  const test::ChildRun run = test::runScenario("ReadWhileTheOperatorWorks", env);
  server.stop();
  for (const char* reached :
       {"read the sign-in", "signed in", "discount dialog", "checkout", "nfce", "customers",
        "board order", "tab closed", "dispatch sheet"}) {
    EXPECT_TRUE(run.reached(reached)) << reached << "\n" << run.output;
  }
  EXPECT_EQ(frameworkComplaints(run.output), std::vector<std::string>{}) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace screen_reader_e2e_test
}  // namespace pdv
