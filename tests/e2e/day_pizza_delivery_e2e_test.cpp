// Pizza at the counter and a delivery, end to end: the real program signs in
// against the stand-in server (its own process) and opens the register. At
// the counter a large pizza is sold half Calabresa, half Mussarela: the
// divider configurator's places are filled through the product picker and
// each flavour's configurator, and the sale is created and finished at
// once. Then a delivery for a demo customer: a new address placed by the
// server's geocoding, the freight priced by the server's road quote (no
// value typed), a sandwich, paid in cash and created; on the board the
// operator then marks it ready, sends it out with a courier and finishes it
// as delivered. The server's record of every push shows both orders and the
// customer's new address arriving once, each status of the delivery once,
// the halves priced by the divider's rule (the dearer flavour's price,
// split in proportion to the flavours' own prices).
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/delivery_steps.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/pizza_driver.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace day_pizza_delivery_e2e_test {
namespace {

using test::continueToCheckout;
using test::goByTheSidebar;
using test::jsonText;
using test::keepAsArtefact;
using test::newOrderSince;
using test::payInCash;
using test::queueSettled;
using test::readServerPushes;
using test::recordsReachedOnce;
using test::registerOpen;
using test::ServerPush;
using test::stepValue;
using test::storedOrderIds;
using test::storedOrderStatus;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kEmail = test::kDemoOperatorEmail;
// The two flavours are compared by product id, first in the terminal's stored order and again in
// the server's records, so both checks share these constants.
constexpr const char* kCalabresa = test::kCalabresaId;
constexpr const char* kMussarela = test::kMussarelaId;
constexpr const char* kAnaId = test::kAnaCustomerId;
constexpr const char* kNewStreet = test::kNewAddressStreet;
// Amounts are in cents. The stored order is expected to carry these two line totals and
// kPizzaTotal as its whole, so the three constants have to agree with each other.
constexpr std::int64_t kCalabresaHalf = test::kCalabresaHalfCents;
constexpr std::int64_t kMussarelaHalf = test::kMussarelaHalfCents;
constexpr std::int64_t kPizzaTotal = test::kHalfAndHalfCents;
// In cents, so R$ 12,90. It is written here as a literal and added to kRoadFreight for the
// delivery's expected total, which fails if the sandwich's price changes in the data the server
// serves.
constexpr std::int64_t kMistoQuentePrice = 1290;
constexpr std::int64_t kRoadFreight = test::kRoadFreightCents;
// The picker's rows are matched by name, while the stored order and the pushed record are checked
// by id. The two constants have to belong to the same courier.
constexpr const char* kMarina = "44444444-4444-4444-8444-444444444402";
constexpr const char* kMarinaName = "Marina Lopes";

// The id a half is recorded under: the parent product's when the sold product has one, otherwise
// the product's own. The server-side check at the end applies the same rule to the JSON fields, so
// both can expect the same map.
std::string productOf(const OrderItem& line) {
  return line.product.parentId.value_or(line.product.id);
}

// "Criar e finalizar" from the checkout; the tab closes.
bool createAndFinish(RunningApp& app, PaymentPanel& panel) {
  // Takes the panel by reference from payInCash, so it has to run while that checkout is still on
  // screen.
  if (!test::finishFromCheckout(app, panel)) {
    return false;
  }
  // An open order tab lives under "/orders/", so leaving that prefix for any other place is taken
  // as the tab having closed. On a timeout the screen is captured before the failure is recorded.
  if (!app.waitUntil([&] { return !app.location().starts_with("/orders/"); })) {
    app.screenshot("e2e_day_pizza_still_open");
    ADD_FAILURE() << "the tab stays at " << app.location() << ": " << test::shownTextLine(app);
    return false;
  }
  return true;
}

// --- The half-and-half pizza at the counter -----------------------------------
std::string sellHalfAndHalfPizza(RunningApp& app) {
  // Taken before the tab is opened, because the new order's id is found at the end by comparing
  // the stored orders with this set. Taken any later, it could already contain the sale.
  const std::unordered_set<std::string> before = storedOrderIds(app);
  const std::string tab = test::openNewOrderTab(app);
  if (tab.empty()) {
    return {};
  }
  // Returns the price text the configurator showed. Empty means the pizza was not added, and this
  // function passes that on as an empty order id, which the caller asserts against.
  const std::string shown = test::addDividedItem(app, test::largeHalfAndHalf("e2e_day_pizza"));
  if (shown.empty()) {
    return {};
  }
  // The text has a no-break space (U+00A0) between the currency sign and the amount. An ordinary
  // space here would make the comparison fail although both look the same.
  EXPECT_EQ(shown, "R$\u00A059,90") << "the divider shows the dearer flavour's price";
  EXPECT_TRUE(app.waitUntil([&] {
    return !app.container().read(orderTabProvider(tab)).items.empty();
  })) << "the pizza reaches the cart";
  // Read only after the wait above, since the pizza reaches the cart some time after the
  // configurator is confirmed. The two checks are non-fatal, so a wrong line count is reported and
  // the sale still goes on.
  const std::vector<OrderItem> lines = app.container().read(orderTabProvider(tab)).items;
  EXPECT_EQ(lines.size(), 2u) << "one line per half";
  if (!continueToCheckout(app, tab, kPizzaTotal)) {
    return {};
  }
  app.screenshot("e2e_day_pizza_3_cart");
  PaymentPanel* panel = payInCash(app, tab, "e2e_day_pizza_4_checkout");
  if (panel == nullptr || !createAndFinish(app, *panel)) {
    return {};
  }
  return newOrderSince(app, before);
}

// --- The delivery on the board: ready, out with a courier, delivered -----------

// The quick action of the order's card with this label, looked up afresh:
// the board rebuilds its cards as orders change.
Gtk::Button* quickAction(RunningApp& app, const std::string& orderId, const std::string& label) {
  // Each null on the way, whether page, kanban, card or actions, means "not there yet" and is no
  // failure here. That lets advance() call this repeatedly until the board catches up.
  auto* page = app.shown<DashboardPage>();
  OrderCard* card =
      page != nullptr && page->kanban() != nullptr ? page->kanban()->cardFor(orderId) : nullptr;
  if (card == nullptr || card->quickActions() == nullptr) {
    return nullptr;
  }
  for (Gtk::Button* button : card->quickActions()->buttons()) {
    // The label may be set on the button itself or sit in a Gtk::Label somewhere inside it, as in
    // a button with composed content, so both are tried.
    bool labelled = button->get_label() == label;
    RunningApp::visit(*button, [&](Gtk::Widget& widget) {
      auto* text = dynamic_cast<Gtk::Label*>(&widget);
      labelled = labelled || (text != nullptr && text->get_text() == label);
    });
    // A button that is found but insensitive counts as missing, so the caller keeps waiting until
    // a click would have an effect.
    if (labelled && button->get_sensitive()) {
      return button;
    }
  }
  return nullptr;
}

// One quick action on the board, through to the server.
bool advance(RunningApp& app, const std::string& orderId, const std::string& label,
             const std::string& status, const std::function<void()>& answerPrompt = {}) {
  // Assigned afresh on every poll, so the pointer clicked below comes from the last lookup and not
  // from a card the board has since rebuilt.
  Gtk::Button* button = nullptr;
  if (!app.waitUntil([&] {
        button = quickAction(app, orderId, label);
        return button != nullptr;
      })) {
    ADD_FAILURE() << "no \"" << label << "\" on the card: " << test::shownTextLine(app);
    return false;
  }
  button->clicked();
  // For an action that opens a prompt before the status changes. The callback returns void because
  // the ASSERT macros need that, and a failed one leaves only the callback; the fatal-failure
  // check is what stops this function.
  if (answerPrompt) {
    answerPrompt();
    if (::testing::Test::HasFatalFailure()) {
      return false;
    }
  }
  // The local store is checked first and the server second, so a failure tells whether the action
  // did nothing on the terminal or the change was not sent.
  if (!app.waitUntil([&] { return storedOrderStatus(app, orderId) == status; })) {
    ADD_FAILURE() << "\"" << label << "\" leaves the order " << storedOrderStatus(app, orderId)
                  << ": " << test::shownTextLine(app);
    return false;
  }
  // Waiting for the server before returning keeps the next action from starting while this status
  // is still on its way. The final check expects a separate push for each status, in order.
  if (!app.waitUntil([&] { return test::syncedOrderStatus(app, orderId) == status; })) {
    ADD_FAILURE() << status << " does not reach the server";
    return false;
  }
  return true;
}

// The steps depend on each other: each button is expected on the card only once the previous
// status is in place. The asserts return from this function alone, so the caller checks for
// failures afterwards.
void deliverOnTheBoard(RunningApp& app, const std::string& delivery) {
  ASSERT_TRUE(advance(app, delivery, "Pronto", "ready"));
  app.screenshot("e2e_day_pizza_11_ready");

  // Out for delivery: the store's couriers are offered; Marina takes it.
  ASSERT_TRUE(advance(app, delivery, "Saiu p/ entrega", "delivery", [&] {
    CourierSelectionPanel* couriers = nullptr;
    CourierPickRow* marina = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
      couriers = app.shown<CourierSelectionPanel>();
      // Reset on every poll, so a row found in an earlier state of the panel is never clicked
      // after the panel has changed or gone.
      marina = nullptr;
      if (couriers != nullptr) {
        for (CourierPickRow* row : couriers->rows()) {
          marina = row->name() == kMarinaName ? row : marina;
        }
      }
      return marina != nullptr;
    })) << "the courier picker: "
        << test::shownTextLine(app);
    app.screenshot("e2e_day_pizza_12_courier");
    marina->clicked();
  }));
  // Read again from the repository after the status change, since the courier is stored with the
  // order. The assert on courier has to come before it is dereferenced.
  const auto out = app.container().read(orderRepositoryProvider)->getById(delivery);
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(out->courier) << "the courier goes with the order";
  EXPECT_EQ(out->courier->id, kMarina);
  app.screenshot("e2e_day_pizza_13_out_for_delivery");

  // Back from the door: delivered, paid in cash at creation, finished.
  ASSERT_TRUE(advance(app, delivery, "Entregue", "finished"));
  // Nothing may be left in the sync queue when the scenario ends, because the test then stops the
  // server and counts only what its log holds.
  ASSERT_TRUE(app.waitUntil([&] { return queueSettled(app); })) << "the queue empties";
  app.screenshot("e2e_day_pizza_14_delivered");
}

// Runs in the child process. It reports to the test through step(): a line such as "pizza"
// followed by the order id is what stepValue(run, "pizza") reads back there, so the words must
// match on both sides.
void pizzaAndDelivery() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] {
    return app.container().read(connectionStateProvider) == SyncConnectionState::realtime;
  })) << "the terminal reaches the server";
  step("signed in");
  // Opened before the first sale because createAndFinish does not answer the dialog that asks for
  // a register when none is open.
  test::openRegister(app, "10000");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("register open");

  const std::string pizza = sellHalfAndHalfPizza(app);
  ASSERT_FALSE(pizza.empty());
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, pizza) == "finished"; }))
      << "the finished pizza sale reaches the server";
  const auto stored = app.container().read(orderRepositoryProvider)->getById(pizza);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->items.size(), 2u);
  // Keyed by product, so two lines of the same flavour would collapse into one entry and fail the
  // comparison below. The size check above covers the opposite case of extra lines.
  std::map<std::string, std::int64_t> halves;
  for (const OrderItem& line : stored->items) {
    halves[productOf(line)] = line.totalPriceCents;
    ASSERT_TRUE(line.divider) << "each half is bound to the divided item";
    // Both lines must carry the same code, which is what ties the halves into one pizza. The first
    // line is compared with itself, by which time its divider has already been asserted.
    EXPECT_EQ(line.divider->code, stored->items.front().divider->code);
    EXPECT_EQ(line.divider->quantity, 2);
    EXPECT_TRUE(line.divider->maintainGreaterPrice);
  }
  EXPECT_EQ(halves, (std::map<std::string, std::int64_t>{{kCalabresa, kCalabresaHalf},
                                                         {kMussarela, kMussarelaHalf}}));
  EXPECT_EQ(stored->totalPriceCents, kPizzaTotal);
  app.screenshot("e2e_day_pizza_9_after_pizza");
  step("pizza " + pizza);

  // Filled in by sellForDelivery and handed to the test, which looks for this id in the customer's
  // pushed record.
  std::string addressId;
  const std::string delivery = test::sellForDelivery(app, addressId, "e2e_day_pizza_5_delivery");
  ASSERT_FALSE(delivery.empty());
  // Any status will do here; what matters is that the new order arrives before the board changes
  // it, so that "pending" is a push of its own.
  ASSERT_TRUE(app.waitUntil([&] { return !test::syncedOrderStatus(app, delivery).empty(); }))
      << "the delivery reaches the server";
  const auto sent = app.container().read(orderRepositoryProvider)->getById(delivery);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->type, "delivery");
  ASSERT_TRUE(sent->shippingAddress);
  EXPECT_EQ(sent->shippingAddress->street, kNewStreet);
  EXPECT_EQ(sent->freightPriceCents(), kRoadFreight);
  // The sandwich and the freight only: 1290 plus kRoadFreight.
  EXPECT_EQ(sent->totalPriceCents, kMistoQuentePrice + kRoadFreight);
  ASSERT_TRUE(app.waitUntil([&] { return queueSettled(app); })) << "the queue empties";
  app.screenshot("e2e_day_pizza_10_after_delivery");
  step("delivery " + delivery);
  step("address " + addressId);
  // The ids are reported before this check, so the test can still read them when an expectation
  // above failed. HasFailure also counts non-fatal failures, so "delivered" is reported only by a
  // run with none.
  if (::testing::Test::HasFailure()) {
    return;
  }
  deliverOnTheBoard(app, delivery);
  if (::testing::Test::HasFailure()) {
    return;
  }
  step("delivered");
  test::closeAndAwaitExit(app);
}

// The initialiser registers the scenario as the program loads, before any test runs. The name has
// to equal the one passed to runScenario below.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("DayPizzaAndDelivery", pizzaAndDelivery);
  return true;
}();

TEST(DayPizzaAndDeliveryEndToEnd, HalfAndHalfPizzaAndADeliveryToANewAddressReachTheServerOnce) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  // Declared before the server so that it is destroyed after it: the server's push log lies inside
  // this directory.
  test::TempHome home;
  test::installFakePrintClient(home.path());
  const std::string token = "pizza-token";
  const std::string password = "demo-pizza-senha";
  const std::filesystem::path pushLog = home.path() / "server-pushes.jsonl";

  test::StandinProcess server(token, password,
                              test::StandinProcessOptions{.pushLog = pushLog.string()});
  const test::ChildRun run =
      test::runScenario("DayPizzaAndDelivery",
                        {{"PDV_API_BASE_URL", server.baseUrl()}, {"PDV_E2E_PASSWORD", password}});
  // These are non-fatal, so one run shows every milestone that was missed. The ids below are
  // asserted instead, because the record keys are built from them.
  EXPECT_TRUE(run.reached("register open")) << run.output;
  EXPECT_TRUE(run.reached("delivered")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
  const std::string pizza = stepValue(run, "pizza");
  const std::string delivery = stepValue(run, "delivery");
  const std::string addressId = stepValue(run, "address");
  ASSERT_FALSE(pizza.empty()) << run.output;
  ASSERT_FALSE(delivery.empty()) << run.output;
  ASSERT_FALSE(addressId.empty()) << run.output;
  // Stopped before its log is read, so no line can be added while the pushes are counted.
  server.stop();

  keepAsArtefact(pushLog, "e2e_day_pizza_server_pushes.jsonl");
  // Keys are the collection and the id joined by a space, as in "orders " plus the order's id. The
  // values keep the pushes in order, which back() and the list of steps below rely on. Not const,
  // because operator[] is used on it.
  std::map<std::string, std::vector<boost::json::object>> records =
      recordsReachedOnce(readServerPushes(pushLog));

  // Each order reached the server once per change of its own, the pizza
  // finished with its two halves, the delivery with the road freight.
  ASSERT_TRUE(records.contains("orders " + pizza)) << pizza << " never reached the server";
  ASSERT_TRUE(records.contains("orders " + delivery)) << delivery << " never reached the server";
  for (const std::string& id : {pizza, delivery}) {
    std::map<std::string, int> statuses;
    for (const boost::json::object& record : records["orders " + id]) {
      ++statuses[jsonText(record, "status_current")];
    }
    // Only statuses that arrived are in the map, so this catches repeats and not gaps. The
    // delivery's missing steps are caught by the exact list further down.
    for (const auto& [status, count] : statuses) {
      EXPECT_EQ(count, 1) << id << " reached the server " << count << " times as " << status;
    }
  }
  const boost::json::object& finished = records["orders " + pizza].back();
  EXPECT_EQ(jsonText(finished, "status_current"), "finished");
  std::map<std::string, std::int64_t> halves;
  for (const boost::json::value& item : finished.at("items").as_array()) {
    const boost::json::object& line = item.as_object();
    // The same choice as productOf, made on the pushed JSON: an empty parent id falls back to the
    // product's own.
    std::string product = jsonText(line.at("product").as_object(), "parent_id");
    if (product.empty()) {
      product = jsonText(line.at("product").as_object(), "product_id");
    }
    halves[product] = line.at("total_price_cents").to_number<std::int64_t>();
  }
  EXPECT_EQ(halves, (std::map<std::string, std::int64_t>{{kCalabresa, kCalabresaHalf},
                                                         {kMussarela, kMussarelaHalf}}))
      << boost::json::serialize(finished.at("items"));
  const boost::json::object& delivered = records["orders " + delivery].back();
  EXPECT_EQ(jsonText(delivered, "type"), "delivery");
  // The delivery went through each step once, in order, and ended finished
  // with the courier who took it.
  std::vector<std::string> steps;
  // The four expected entries come from four separate moments: "pending" from the creation,
  // "ready" from "Pronto", "delivery" from "Saiu p/ entrega" and "finished" from "Entregue". A
  // repeated, skipped or swapped push changes the list.
  for (const boost::json::object& record : records["orders " + delivery]) {
    steps.push_back(jsonText(record, "status_current"));
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"pending", "ready", "delivery", "finished"}));
  EXPECT_EQ(jsonText(delivered, "status_current"), "finished");
  const boost::json::value* courier = delivered.if_contains("courier");
  ASSERT_TRUE(courier != nullptr && courier->is_object()) << boost::json::serialize(delivered);
  EXPECT_EQ(jsonText(courier->as_object(), "courier_id"), kMarina);

  // The new address: one push of Ana's record carries it.
  int carrying = 0;
  // If the customer was never pushed, operator[] yields an empty list, the loop does nothing and
  // the count of 0 fails below. A second push still carrying the address would give 2 and fail as
  // well.
  for (const boost::json::object& record : records[std::string("customers ") + kAnaId]) {
    const boost::json::value* addresses = record.if_contains("addresses");
    // A customer push without an address list is passed over, not counted as a failure.
    if (addresses == nullptr || !addresses->is_array()) {
      continue;
    }
    for (const boost::json::value& address : addresses->as_array()) {
      if (jsonText(address.as_object(), "id") == addressId) {
        ++carrying;
        EXPECT_EQ(jsonText(address.as_object(), "street"), kNewStreet);
      }
    }
  }
  EXPECT_EQ(carrying, 1) << "the new address reached the server " << carrying << " times";
}

}  // namespace
}  // namespace day_pizza_delivery_e2e_test
}  // namespace pdv
