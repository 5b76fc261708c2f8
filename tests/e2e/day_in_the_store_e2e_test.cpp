// A day at the counter, end to end, across a crash: the real program signs
// in against the stand-in server (its own process), opens the cash
// register, sells a combo at the counter with a split payment and change
// and finishes the sale, loses the server and keeps selling, and is killed
// with SIGKILL in the middle of the next sale. Started again in the same HOME against a server on
// the same address, it reconnects, sends what waited in its queue, closes the register and prints
// the cash report. The server's record of every push it received (across both server runs) shows
// each order, cash movement and queued record arriving once.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "core/app/app_paths.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/cashier/close_cashier_dialog.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace day_in_the_store_e2e_test {
namespace {

using test::isOnline;
using test::jsonText;
using test::keepAsArtefact;
using test::newOrderSince;
using test::queueSettled;
using test::readServerPushes;
using test::recordsReachedOnce;
using test::ServerPush;
using test::stepValue;
using test::storedOrderIds;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kDayEmail = test::kDemoOperatorEmail;
constexpr const char* kDayMistoQuente = test::kMistoQuenteId;
constexpr const char* kServerPidVariable = "PDV_E2E_SERVER_PID";
constexpr const char* kOrdersVariable = "PDV_E2E_DAY_ORDERS";

// The first sale's cart: "Combo Lanche" (the side dish auto fill places, an
// X-Burguer as it comes, a soda) and one Misto Quente, moved on to the
// checkout. The new tab's id; empty after a (non-fatal) failure.
std::string startComboSale(RunningApp& app) {
  const std::string tab = test::openNewOrderTab(app);
  if (tab.empty()) {
    return {};
  }
  if (!test::addComboLanche(app, "e2e_day_2a_combo")) {
    return {};
  }
  ProductCard* misto = nullptr;
  if (!app.waitUntil([&] {
        auto* page = app.shown<ProductsPage>();
        misto = page != nullptr ? page->productCard(kDayMistoQuente) : nullptr;
        return misto != nullptr;
      })) {
    ADD_FAILURE() << "no Misto Quente in the catalog";
    return {};
  }
  misto->tap();
  CartPanel* cart = nullptr;
  if (!app.waitUntil([&] {
        cart = app.shown<CartPanel>();
        return cart != nullptr && cart->continueButton() != nullptr &&
               cart->continueButton()->get_sensitive() &&
               app.container().read(orderTabProvider(tab)).totalPriceCents == 3990 + 1290;
      })) {
    ADD_FAILURE() << "the cart does not hold the combo and the Misto Quente";
    return {};
  }
  app.screenshot("e2e_day_2b_cart");
  cart->continueButton()->clicked();
  return tab;
}

// The first sale of the day: the combo and the Misto Quente (52,80), half
// in cash with 50,00 handed over, half by credit card with its fee.
std::string sellSplitWithChange(RunningApp& app) {
  const std::unordered_set<std::string> before = storedOrderIds(app);
  const std::string tab = startComboSale(app);
  EXPECT_FALSE(tab.empty());
  PaymentPanel* panel = tab.empty() ? nullptr : test::checkoutPanel(app, "e2e_day_0_no_payments");
  if (panel == nullptr) {
    return {};
  }
  if (!test::paySplitWithChange(app, *panel, "2640", "5000")) {
    return {};
  }
  const OrderModel paid = app.container().read(orderTabProvider(tab)).copy();
  EXPECT_GT(paid.totalPriceCents, 5280) << "the card's fee joins the total";
  EXPECT_TRUE(paid.payments && paid.payments->size() == 2);
  if (paid.payments && !paid.payments->empty()) {
    EXPECT_EQ(paid.payments->front().changeCents(), 2360);
  }
  app.screenshot("e2e_day_2_counter_checkout");
  if (!test::createFromCheckout(app, *panel, "e2e_day_2b_still_open")) {
    return {};
  }
  return newOrderSince(app, before);
}

// A sale of one Misto Quente paid whole in cash, exactly.
std::string sellInCash(RunningApp& app, const std::string& shot) {
  const std::unordered_set<std::string> before = storedOrderIds(app);
  const std::string tab = test::startSaleAtCheckout(app, kDayMistoQuente);
  EXPECT_FALSE(tab.empty());
  PaymentPanel* panel = tab.empty() ? nullptr : test::checkoutPanel(app, shot + "_no_payments");
  if (panel == nullptr || !test::chooseMethod(app, *panel, "Dinheiro") ||
      !app.waitUntil([&] { return panel->payments().card().inlineCard(0) != nullptr; })) {
    return {};
  }
  test::typeAmount(app, *panel->payments().card().inlineCard(0), "1290");
  if (!app.waitUntil([&] { return panel->payments().badge().text() == "Pagamento completo"; })) {
    ADD_FAILURE() << "the cash payment does not cover the order: "
                  << panel->payments().badge().text();
    return {};
  }
  app.screenshot(shot);
  if (!test::createFromCheckout(app, *panel, shot + "_still_open")) {
    return {};
  }
  return newOrderSince(app, before);
}

void morningUntilTheCrash() {
  RunningApp app;
  test::reachDashboard(app, kDayEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reaches the server";
  app.screenshot("e2e_day_0_dashboard");
  step("signed in");

  // The register opens with 200,00 from the cash page.
  test::openRegister(app, "20000", "e2e_day_1_register_open");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("register open");

  const std::string counter = sellSplitWithChange(app);
  ASSERT_FALSE(counter.empty());
  ASSERT_TRUE(app.waitUntil([&] { return !test::syncedOrderStatus(app, counter).empty(); }))
      << "the counter sale reaches the server";
  step("sold " + counter);

  // The customer takes the order: opened again, it finishes from the menu,
  // which writes its payments into the open register.
  goToLocation(app.container(), "/orders/" + counter);
  // The checkout may be built again while it opens (the server's copy of
  // the order arrives), so nothing of it is held across a turn of the loop:
  // the split button shown now opens its menu and its one entry is picked
  // in the same turn.
  std::size_t menuEntries = 0;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* checkout = app.shown<CheckoutScreen>();
    if (checkout == nullptr || checkout->desktop() == nullptr) {
      return false;
    }
    SplitActionButton* split = checkout->desktop()->paymentPanel().submit().splitButton();
    if (split == nullptr || !split->openMenu()) {
      return false;
    }
    Gtk::Menu* menu = split->menu();
    std::vector<Gtk::Widget*> entries = menu->get_children();
    menuEntries = entries.size();
    if (auto* item =
            entries.size() == 1 ? dynamic_cast<Gtk::MenuItem*>(entries.front()) : nullptr) {
      menu->activate_item(*item, true);
    }
    return true;
  })) << "the reopened order's actions are ready";
  ASSERT_EQ(menuEntries, 1u);
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, counter) == "finished"; }))
      << "the finished sale reaches the server";
  step("finished " + counter);

  // The server goes away; the counter keeps selling into the queue.
  test::loseTheServer(app, kServerPidVariable);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  const std::string offline = sellInCash(app, "e2e_day_3_offline_checkout");
  ASSERT_FALSE(offline.empty());
  EXPECT_TRUE(test::waitsInQueue(app, "orders", offline)) << "the offline sale waits in the queue";
  // The terminal's own copy of its orders lands on disk a short while after
  // the last change; the queue alone carries a sale killed sooner (it still
  // reaches the server, but this terminal would show it only after its next
  // full pull). The crash comes once the sale is in that copy.
  EXPECT_TRUE(app.waitUntil([&] { return test::inTransactionsSnapshot(offline); }))
      << "the offline sale reaches the terminal's snapshot";
  step("sold offline " + offline);

  // The next sale is half done when the program is killed.
  test::killMidSale(app, "e2e_day_4_mid_sale");
}

void eveningAfterTheCrash() {
  RunningApp app;
  test::reachDashboard(app, kDayEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("back");
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reconnects";
  const std::vector<std::string> orders = test::listFromParent(kOrdersVariable);
  ASSERT_EQ(orders.size(), 2u);
  test::expectSentAfterRestart(app, orders);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  app.screenshot("e2e_day_5_reconnected");
  step("reconnected");

  // The register opened in the morning is still open and closes here,
  // printing its report: 200,00 opening and the cash half of the finished
  // sale (50,00 less 23,60 change); the offline sale is still pending.
  test::closeTheRegister(app, "22640", "e2e_day_6");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("closed");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kDayScenarios = [] {
  test::registerScenario("DayMorningUntilTheCrash", morningUntilTheCrash);
  test::registerScenario("DayEveningAfterTheCrash", eveningAfterTheCrash);
  return true;
}();

TEST(DayInTheStoreEndToEnd, CounterSalesSurviveTheServerGoingAwayAndAKillAndReachItOnce) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::filesystem::path printer = test::installFakePrintClient(home.path());
  const std::string token = "day-token";
  const std::string password = "demo-day-senha";
  const std::filesystem::path pushLog = home.path() / "server-pushes.jsonl";

  std::optional<test::StandinProcess> server;
  server.emplace(token, password, test::StandinProcessOptions{.pushLog = pushLog.string()});
  const int port = server->port();
  const test::ChildRun morning =
      test::runScenario("DayMorningUntilTheCrash", {{"PDV_API_BASE_URL", server->baseUrl()},
                                                    {"PDV_E2E_PASSWORD", password},
                                                    {kServerPidVariable, server->processId()}});
  ASSERT_TRUE(morning.reached("mid-sale")) << morning.output;
  EXPECT_FALSE(morning.exited) << "killed, not ended: " << morning.output;
  const std::string counter = stepValue(morning, "sold");
  const std::string offline = stepValue(morning, "sold offline");
  ASSERT_FALSE(counter.empty());
  ASSERT_FALSE(offline.empty());
  server->stop();

  server.emplace(token, password,
                 test::StandinProcessOptions{.port = port, .pushLog = pushLog.string()});
  const test::ChildRun evening =
      test::runScenario("DayEveningAfterTheCrash", {{"PDV_API_BASE_URL", server->baseUrl()},
                                                    {"PDV_E2E_PASSWORD", password},
                                                    {kOrdersVariable, counter + "," + offline}});
  EXPECT_TRUE(evening.reached("reconnected")) << evening.output;
  EXPECT_TRUE(evening.reached("closed")) << evening.output;
  EXPECT_TRUE(evening.exited && evening.status == 0) << evening.output;
  server->stop();

  // What the server received over the day, across both of its runs (kept
  // beside the screenshots).
  keepAsArtefact(pushLog, "e2e_day_server_pushes.jsonl");
  const std::map<std::string, std::vector<boost::json::object>> recordsByKey =
      recordsReachedOnce(readServerPushes(pushLog));
  for (const std::string& id : {counter, offline}) {
    EXPECT_TRUE(recordsByKey.contains("orders " + id)) << id << " never reached the server";
  }
  int movements = 0;
  bool closedReachedServer = false;
  for (const auto& [key, records] : recordsByKey) {
    if (key.starts_with("cashier-movements ")) {
      ++movements;
      EXPECT_EQ(records.size(), 1u) << key << " is written once";
    }
    if (key.starts_with("cashiers ")) {
      const boost::json::value* closedAt = records.back().if_contains("close_date");
      closedReachedServer = closedReachedServer || (closedAt != nullptr && !closedAt->is_null());
    }
  }
  EXPECT_GE(movements, 4) << "the opening, the counter sale's two payments and the closing";
  EXPECT_TRUE(closedReachedServer) << "the closed register reaches the server";

  std::vector<std::string> printed;
  std::ifstream calls(printer / "calls.jsonl");
  for (std::string line; std::getline(calls, line);) {
    const boost::json::object call = boost::json::parse(line).as_object();
    if (call.at("mode") == "job") {
      printed.emplace_back(call.at("type").as_string());
    }
  }
  EXPECT_NE(std::find(printed.begin(), printed.end(), "cashier"), printed.end())
      << "the cash report is printed: " << ::testing::PrintToString(printed);
}

}  // namespace
}  // namespace day_in_the_store_e2e_test
}  // namespace pdv
