// The whole day in one store, end to end, in one HOME against one stand-in
// server (its own process, the demo store issuing notes), with the fake
// print client and the fake fiscal signer installed. The real program signs
// in and opens the register; sells at the counter a combo and a
// half-and-half pizza, paid part in cash with change and part by card, and
// gets its NFC-e authorised; takes a delivery for a customer at a new
// address, priced by the server's road quote; accepts an iFood order the
// server pushes, dispatches it on a route with a courier on shift, finishes
// the delivered orders and settles the courier's shift; answers Maria on
// WhatsApp and finishes the order started from her conversation, with its
// note. Then the server goes away: the next sale's note is signed in
// contingency, and the program is killed with SIGKILL in the middle of the
// sale after it. Started again in the same HOME against a server on the same
// address, it reconnects, sends what waited, closes the register and prints
// its report. The server's records over both of its runs show every order,
// cash movement and fiscal document arriving exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_service.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/location/via_cep_service.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/ports/cashier_notifier_port.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"
#include "pdv/workflow/ports/print_port.h"
#include "pdv/workflow/ports/toast_port.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/courier_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/delivery_steps.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/inbox_steps.h"
#include "tests/e2e/support/pizza_driver.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_calls.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/app/ui_providers.h"
#include "ui/channels/channel_registry.h"

namespace pdv {
namespace store_day_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::jsonText;
using test::RunningApp;
using test::step;
using test::stepValue;

constexpr const char* kServerPidVariable = "PDV_E2E_STORE_DAY_SERVER_PID";
constexpr const char* kOrdersVariable = "PDV_E2E_STORE_DAY_ORDERS";
constexpr std::int64_t kComboLancheCents = 3990;
constexpr std::int64_t kMistoQuenteCents = 1290;
// At the register's closing: the 200,00 it opened with, the counter sale's
// cash (50,00 handed over, 10,00 change), Maria's order, the contingency
// sale, and the iFood order's cash Paulo brought back. The delivery taken
// at the counter is still in progress; the ready delivery was paid by Pix.
constexpr const char* kCountedAtClosing = "30960";

// The counter sale: the combo and the half-and-half pizza, 40,00 of it in
// cash with a 50,00 note handed over and the rest by credit card with its
// fee, finished with "Criar e finalizar" and its NFC-e authorised by the
// server. The new order's id; empty after a (non-fatal) failure.
std::string sellComboAndPizza(RunningApp& app) {
  const std::unordered_set<std::string> before = test::storedOrderIds(app);
  const std::string tab = test::openNewOrderTab(app);
  if (tab.empty() || !test::addComboLanche(app, "e2e_store_day_02a_combo") ||
      test::addDividedItem(app, test::largeHalfAndHalf("e2e_store_day_02b_pizza")).empty()) {
    return {};
  }
  app.screenshot("e2e_store_day_02c_cart");
  if (!test::continueToCheckout(app, tab, kComboLancheCents + test::kHalfAndHalfCents)) {
    return {};
  }
  PaymentPanel* panel = test::checkoutPanel(app, "e2e_store_day_02d_no_payments");
  if (panel == nullptr || !test::paySplitWithChange(app, *panel, "4000", "5000")) {
    return {};
  }
  const OrderModel paid = app.container().read(orderTabProvider(tab)).copy();
  EXPECT_GT(paid.totalPriceCents, kComboLancheCents + test::kHalfAndHalfCents)
      << "the card's fee joins the total";
  EXPECT_TRUE(paid.payments && paid.payments->size() == 2);
  if (paid.payments && !paid.payments->empty()) {
    EXPECT_EQ(paid.payments->front().changeCents(), 1000);
  }
  app.screenshot("e2e_store_day_02d_checkout");
  if (!test::finishFromCheckout(app, *panel)) {
    return {};
  }
  const std::string order = test::emitForTheNewOrder(app, before, "e2e_store_day_02e_note");
  if (order.empty()) {
    return {};
  }
  if (!test::waitForAuthorisedNote(app, order)) {
    ADD_FAILURE() << "the counter sale's note is not authorised: " << test::shownTextLine(app);
    return {};
  }
  if (!app.waitUntil([&] { return !app.location().starts_with("/orders/"); })) {
    ADD_FAILURE() << "the finished sale's tab stays at " << app.location();
    return {};
  }
  const FiscalDocumentModel note = *test::noteOf(app, order);
  EXPECT_EQ(note.tpEmis.value_or(0), 1);
  EXPECT_TRUE(note.protocol.has_value()) << "an authorised note carries its protocol";
  app.screenshot("e2e_store_day_02f_authorised");
  return order;
}

// The delivery for Ana at a new address, with the freight the server
// quotes by road.
void takeDelivery(RunningApp& app) {
  std::string addressId;
  const std::string delivery = test::sellForDelivery(app, addressId, "e2e_store_day_03_delivery");
  ASSERT_FALSE(delivery.empty());
  const auto sent = app.container().read(orderRepositoryProvider)->getById(delivery);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->type, "delivery");
  ASSERT_TRUE(sent->shippingAddress);
  EXPECT_EQ(sent->shippingAddress->street, test::kNewAddressStreet);
  EXPECT_EQ(sent->freightPriceCents(), test::kRoadFreightCents);
  EXPECT_EQ(sent->totalPriceCents, kMistoQuenteCents + test::kRoadFreightCents);
  ASSERT_TRUE(app.waitUntil([&] { return !test::syncedOrderStatus(app, delivery).empty(); }))
      << "the delivery reaches the server";
  step("delivery " + delivery);
  step("address " + addressId);
}

// The iFood order and the courier: accepted, routed with the ready
// delivery, finished once delivered and the shift settled with its cash.
// What the courier service kept is checked here, while the server runs.
void marketplaceAndCourier(RunningApp& app) {
  test::switchOffAutomaticAcceptance(app, "e2e_store_day_04_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::acceptTheArrivingOrder(app, "e2e_store_day_04_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  const CourierShiftView* paulo = test::openShiftOf(app, test::kPauloId);
  ASSERT_NE(paulo, nullptr);
  const std::string shiftId = paulo->shiftId;
  const std::string routeId = test::dispatchARoute(app, "e2e_store_day_04_market");
  ASSERT_FALSE(routeId.empty());
  test::deliverAndFinish(app, routeId, "e2e_store_day_04_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::settleTheShift(app, shiftId, "e2e_store_day_04_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }

  test::expectRouteAndSettlementKeptOnce(test::fromParent("PDV_API_BASE_URL"),
                                         test::fromParent(test::kStandinTokenVariable), shiftId);
  step("route " + routeId);
  step("shift " + shiftId);
}

// Maria's conversation: answered, and the order started from it finished
// with its note; the editor goes back to her conversation. The number of
// that note in `noteNumber`.
void whatsAppOrder(RunningApp& app, std::int64_t& noteNumber) {
  test::answerMaria(app, "e2e_store_day_05_whatsapp");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  const std::unordered_set<std::string> before = test::storedOrderIds(app);
  PaymentPanel* panel = test::orderForMariaAtCheckout(app, "e2e_store_day_05_whatsapp");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(test::finishFromCheckout(app, *panel));
  // The register is open: the finish goes straight to the note.
  ASSERT_TRUE(test::emitWithoutDocument(app, "e2e_store_day_05_whatsapp_7_note"));
  const std::string order = test::backInTheConversation(app, before, "e2e_store_day_05_whatsapp");
  ASSERT_FALSE(order.empty());
  ASSERT_TRUE(test::waitForAuthorisedNote(app, order)) << "Maria's note is authorised";
  noteNumber = test::noteOf(app, order)->nNf;
}

// The server goes away: the next sale's note is signed here, in
// contingency under the number after the last note the server issued, and
// waits in the queue with the sale.
void contingencySale(RunningApp& app, std::int64_t lastIssued) {
  test::loseTheServer(app, kServerPidVariable);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::goByTheSidebar(app, SidebarDestination::dashboard, "/dashboard");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::scriptContingencySignature(app);
  const std::string offline =
      test::sellAndEmit(app, test::kMistoQuenteId, "e2e_store_day_06_contingency");
  ASSERT_FALSE(offline.empty());
  std::optional<FiscalDocumentModel> note;
  test::acceptContingencyOutcome(app, offline, "e2e_store_day_06_contingency_outcome", note);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  EXPECT_EQ(note->nNf, lastIssued + 1) << "the next number of the series";
  EXPECT_TRUE(test::waitsInQueue(app, "orders", offline)) << "the sale waits in the queue";
  // The crash comes once the sale is in the terminal's own copy of its
  // orders on disk, written a short while after the last change.
  EXPECT_TRUE(app.waitUntil([&] { return test::inTransactionsSnapshot(offline); }))
      << "the offline sale reaches the terminal's snapshot";
  step("contingency " + offline);
  step("contingency note " + note->id);
}

void morning() {
  RunningApp app;
  test::reachDashboard(app);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return test::isOnline(app); }))
      << "the terminal reaches the server";
  // The terminal's own numbering, as the settings' numbering dialog stores it.
  app.container().read(preferencesServiceProvider)->saveFiscalNumbering(1, 1);
  ASSERT_TRUE(app.waitUntil([&] { return test::canSignOffline(app); }))
      << "the store's certificate is cached for contingency";
  app.screenshot("e2e_store_day_00_dashboard");
  step("signed in");

  test::openRegister(app, "20000", "e2e_store_day_01_register_open");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("register open");

  const std::string counter = sellComboAndPizza(app);
  ASSERT_FALSE(counter.empty());
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, counter) == "finished"; }))
      << "the counter sale reaches the server";
  step("counter " + counter);

  takeDelivery(app);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  marketplaceAndCourier(app);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  std::int64_t lastIssued = 0;
  whatsAppOrder(app, lastIssued);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return test::queueSettled(app); }))
      << "everything sold online reaches the server";
  contingencySale(app, lastIssued);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }

  // The next sale is half done when the program is killed.
  test::killMidSale(app, "e2e_store_day_07_mid_sale");
}

// The services that have no default: the program binds each at start-up, or
// the first screen that needs one fails.
void everyServiceBound(RunningApp& app) {
  ProviderContainer& c = app.container();
  EXPECT_NO_THROW(c.read(preferencesServiceProvider));
  EXPECT_NO_THROW(c.read(secureStorageServiceProvider));
  EXPECT_NO_THROW(c.read(storeStatusRecordSinkProvider));
  EXPECT_NO_THROW(c.read(composeCatalogProvider));
  EXPECT_NO_THROW(c.read(orderWorkflowStoreProvider));
  EXPECT_NO_THROW(c.read(orderAlertAcknowledgerProvider));
  EXPECT_NO_THROW(c.read(cashRegisterPortProvider));
  EXPECT_NO_THROW(c.read(operatorSessionPortProvider));
  EXPECT_NO_THROW(c.read(toastPortProvider));
  EXPECT_NO_THROW(c.read(printPortProvider));
  EXPECT_NO_THROW(c.read(orderStatusPortProvider));
  EXPECT_NO_THROW(c.read(inboxPortProvider));
  EXPECT_NO_THROW(c.read(dialogPortProvider));
  EXPECT_NO_THROW(c.read(fiscalPortProvider));
  EXPECT_NO_THROW(c.read(navigationPortProvider));
  EXPECT_NO_THROW(c.read(cashierNotifierPortProvider));
  EXPECT_NO_THROW(c.read(preferencesStoreProvider));
  EXPECT_NO_THROW(c.read(uiSchedulerProvider));
  EXPECT_NO_THROW(c.read(channelRegistryProvider));
  EXPECT_NO_THROW(c.read(appRouterProvider));
  // The postal-code lookup goes where the run script points it: the
  // stand-in knows the demo customers' codes.
  Task<std::optional<ViaCepResult>> lookup = c.read(viaCepServiceProvider)->lookup("01310-100");
  ASSERT_TRUE(app.waitUntil([&] { return lookup.isReady(); }));
  const std::optional<ViaCepResult> found = std::move(lookup).get();
  ASSERT_TRUE(found.has_value()) << "no answer for a demo customer's postal code";
  EXPECT_EQ(found->street, "Rua Treze de Maio");
}

// Each section of the shell from its tile, and the profile from the
// avatar, with a screenshot of each.
void tourTheShell(RunningApp& app) {
  const struct {
    SidebarDestination destination;
    const char* path;
  } sections[] = {
      {SidebarDestination::tables, "/tables"},   {SidebarDestination::customers, "/customers"},
      {SidebarDestination::inbox, "/inbox"},     {SidebarDestination::settings, "/settings"},
      {SidebarDestination::cashier, "/cashier"}, {SidebarDestination::dashboard, "/dashboard"}};
  for (const auto& section : sections) {
    test::goByTheSidebar(app, section.destination, section.path);
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    app.screenshot("e2e_store_day_09_shell" + std::string(section.path).replace(0, 1, "_"));
  }
  AppSidebar* sidebar = app.shown<AppSidebar>();
  ASSERT_NE(sidebar, nullptr);
  sidebar->avatar().clicked();
  ASSERT_TRUE(app.waitForLocation("/profile")) << app.location();
  app.screenshot("e2e_store_day_09_shell_profile");
  test::goByTheSidebar(app, SidebarDestination::dashboard, "/dashboard");
}

void evening() {
  RunningApp app;
  test::reachDashboard(app);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("back");
  ASSERT_TRUE(app.waitUntil([&] { return test::isOnline(app); })) << "the terminal reconnects";
  const std::vector<std::string> orders = test::listFromParent(kOrdersVariable);
  ASSERT_EQ(orders.size(), 4u);
  test::expectSentAfterRestart(app, orders);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  app.screenshot("e2e_store_day_08_reconnected");
  step("reconnected");

  everyServiceBound(app);
  tourTheShell(app);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  test::closeTheRegister(app, kCountedAtClosing, "e2e_store_day_10");
  if (::testing::Test::HasFailure()) {
    return;
  }
  step("closed");
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("StoreDayMorning", morning);
  test::registerScenario("StoreDayEvening", evening);
  return true;
}();

// Every status an order reached the server with, in order.
std::vector<std::string> statusesOf(const std::vector<boost::json::object>& records) {
  std::vector<std::string> statuses;
  for (const boost::json::object& record : records) {
    statuses.push_back(jsonText(record, "status_current"));
  }
  return statuses;
}

TEST(StoreDayEndToEnd, EveryOrderMovementAndNoteOfTheDayReachesTheServerOnce) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::filesystem::path printer = test::installFakePrintClient(home.path());
  const std::filesystem::path signer = test::installFakeFiscalSigner(home.path());
  const std::string token = "store-day-token";
  const std::string password = "demo-store-day-senha";
  const std::filesystem::path pushLog = home.path() / "server-pushes.jsonl";
  const std::filesystem::path inboxLog = home.path() / "server-inbox.jsonl";
  const test::StandinProcessOptions options{.pushLog = pushLog.string(),
                                            .inboxLog = inboxLog.string()};
  // Both of the server's runs issue notes for the demo store.
  ::setenv(test::kDemoFiscalVariable, "1", 1);
  struct Unset {
    ~Unset() { ::unsetenv(test::kDemoFiscalVariable); }
  } unset;

  std::optional<test::StandinProcess> server;
  server.emplace(token, password, options);
  const int port = server->port();
  const test::ChildRun morningRun =
      test::runScenario("StoreDayMorning", {{"PDV_API_BASE_URL", server->baseUrl()},
                                            {"PDV_E2E_PASSWORD", password},
                                            {kServerPidVariable, server->processId()},
                                            {test::kStandinTokenVariable, token},
                                            {test::kInboxLogVariable, inboxLog.string()}});
  server->stop();
  ASSERT_TRUE(morningRun.reached("mid-sale")) << morningRun.output;
  EXPECT_FALSE(morningRun.exited) << "killed, not ended: " << morningRun.output;
  const std::string counter = stepValue(morningRun, "counter");
  const std::string delivery = stepValue(morningRun, "delivery");
  const std::string addressId = stepValue(morningRun, "address");
  const std::string routeId = stepValue(morningRun, "route");
  const std::string whatsapp = stepValue(morningRun, "ordered");
  const std::string offline = stepValue(morningRun, "contingency");
  const std::string offlineNote = stepValue(morningRun, "contingency note");
  for (const std::string* id :
       {&counter, &delivery, &addressId, &routeId, &whatsapp, &offline, &offlineNote}) {
    ASSERT_FALSE(id->empty()) << morningRun.output;
  }

  server.emplace(token, password,
                 test::StandinProcessOptions{
                     .port = port, .pushLog = pushLog.string(), .inboxLog = inboxLog.string()});
  const test::ChildRun eveningRun = test::runScenario(
      "StoreDayEvening",
      {{"PDV_API_BASE_URL", server->baseUrl()},
       {"PDV_E2E_PASSWORD", password},
       {"PDV_VIACEP_BASE_URL", server->baseUrl() + "/viacep"},
       {kOrdersVariable, counter + "," + delivery + "," + whatsapp + "," + offline}});
  server->stop();
  EXPECT_TRUE(eveningRun.reached("reconnected")) << eveningRun.output;
  EXPECT_TRUE(eveningRun.reached("closed")) << eveningRun.output;
  EXPECT_TRUE(eveningRun.exited && eveningRun.status == 0) << eveningRun.output;

  // What the server received over the day, across both of its runs.
  test::keepAsArtefact(pushLog, "e2e_store_day_server_pushes.jsonl");
  test::keepAsArtefact(inboxLog, "e2e_store_day_server_inbox.jsonl");
  const std::vector<test::ServerPush> pushes = test::readServerPushes(pushLog);
  std::map<std::string, std::vector<boost::json::object>> records =
      test::recordsReachedOnce(pushes);

  // Each order of the day, ending as it should.
  const std::map<std::string, std::string> finalStatus{{counter, "finished"},
                                                       {delivery, "pending"},
                                                       {test::kArrivingOrderId, "finished"},
                                                       {test::kReadyDeliveryId, "finished"},
                                                       {whatsapp, "finished"},
                                                       {offline, "finished"}};
  for (const auto& [id, status] : finalStatus) {
    const auto pushed = records.find("orders " + id);
    ASSERT_NE(pushed, records.end()) << id << " never reached the server";
    EXPECT_EQ(jsonText(pushed->second.back(), "status_current"), status) << id;
  }
  EXPECT_EQ(statusesOf(records["orders " + delivery]), std::vector<std::string>{"pending"});
  EXPECT_EQ(statusesOf(records[std::string("orders ") + test::kArrivingOrderId]),
            (std::vector<std::string>{"pending", "finished"}))
      << "accepted once, finished once; out for delivery was the server's word";
  EXPECT_EQ(statusesOf(records[std::string("orders ") + test::kReadyDeliveryId]),
            std::vector<std::string>{"finished"});
  const boost::json::value* mariasCustomer =
      records["orders " + whatsapp].back().if_contains("customer");
  ASSERT_TRUE(mariasCustomer != nullptr && mariasCustomer->is_object());
  EXPECT_EQ(jsonText(mariasCustomer->as_object(), "customer_id"), test::kMariaCustomerId);

  // The new address: one push of Ana's record carries it.
  int carrying = 0;
  for (const boost::json::object& record :
       records[std::string("customers ") + test::kAnaCustomerId]) {
    const boost::json::value* addresses = record.if_contains("addresses");
    for (std::size_t i = 0;
         addresses != nullptr && addresses->is_array() && i < addresses->as_array().size(); ++i) {
      carrying += jsonText(addresses->as_array()[i].as_object(), "id") == addressId;
    }
  }
  EXPECT_EQ(carrying, 1) << "the new address reached the server " << carrying << " times";

  // The register: every movement written once, the closing received.
  int movements = 0;
  bool closed = false;
  for (const auto& [key, rows] : records) {
    if (key.starts_with("cashier-movements ")) {
      ++movements;
      EXPECT_EQ(rows.size(), 1u) << key << " is written once";
    }
    if (key.starts_with("cashiers ")) {
      const boost::json::value* closedAt = rows.back().if_contains("close_date");
      closed = closed || (closedAt != nullptr && !closedAt->is_null());
    }
  }
  // As the register lists them: the opening, the counter sale's cash, change
  // and card, the iFood order's cash and change, the ready delivery's Pix,
  // Maria's cash and the contingency sale's.
  EXPECT_EQ(movements, 9);
  EXPECT_TRUE(closed) << "the closed register reaches the server";

  // The notes: the server issued the two it was asked for online; the
  // contingency note went up once as its record and once signed.
  std::vector<std::string> issuedFor;
  int contingencyRecords = 0;
  int signedNotes = 0;
  for (const test::ServerPush& push : pushes) {
    for (const boost::json::object& record : push.records) {
      if (push.resource == "fiscal-emit" || push.resource == "fiscal-contingency-build") {
        issuedFor.push_back(jsonText(record, "order_id"));
        EXPECT_EQ(jsonText(record, "status_current"), "issued");
      } else if (push.resource == "fiscal-documents") {
        EXPECT_EQ(jsonText(record, "order_id"), offline) << boost::json::serialize(record);
        if (record.contains("xml_base64")) {
          ++signedNotes;
          EXPECT_EQ(jsonText(record, "id"), offlineNote);
        } else {
          ++contingencyRecords;
        }
      }
    }
  }
  std::sort(issuedFor.begin(), issuedFor.end());
  std::vector<std::string> expectedIssued{counter, whatsapp};
  std::sort(expectedIssued.begin(), expectedIssued.end());
  EXPECT_EQ(issuedFor, expectedIssued) << "notes issued by the server";
  EXPECT_EQ(contingencyRecords, 1);
  EXPECT_EQ(signedNotes, 1);

  test::expectSignedOnceFor(signer, offline);

  // The inbox kept the answer once and linked Maria's order once.
  int answers = 0;
  int links = 0;
  for (const boost::json::object& line : test::readJsonLines(inboxLog)) {
    const std::string action = jsonText(line, "action");
    EXPECT_FALSE(line.contains("error")) << boost::json::serialize(line);
    if (action == "inbox-send") {
      ++answers;
      EXPECT_EQ(jsonText(line.at("reply").as_object(), "text"), test::kMariaAnswer);
    }
    if (action == "inbox-link-order") {
      ++links;
      EXPECT_EQ(jsonText(line, "order_id"), whatsapp);
    }
  }
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(links, 1);

  // The cash report came out of the print client.
  bool reportPrinted = false;
  for (const boost::json::object& call : test::readJsonLines(printer / "calls.jsonl")) {
    reportPrinted = reportPrinted || (call.at("mode") == "job" && call.at("type") == "cashier");
  }
  EXPECT_TRUE(reportPrinted) << "the cash report is printed";
}

}  // namespace
}  // namespace store_day_e2e_test
}  // namespace pdv
