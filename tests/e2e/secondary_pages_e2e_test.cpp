// The tables, history, customers and profile pages in the real program
// against the stand-in server (its own process) and the fake print client:
// the operator prints the bill of an occupied table, finds a closed order of
// the day by its number, renames a customer (the change reaches the server)
// and switches to the other store from the profile. Screenshots of each
// page are kept.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "pdv/board/table_state.h"
#include "pdv/pages/customers/customers_page.h"
#include "pdv/pages/history/order_history_page.h"
#include "pdv/pages/profile/profile_page.h"
#include "pdv/pages/tables/tables_page.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/widgets/forms/customer_dialog.h"
#include "pdv/widgets/kit/table_card.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace secondary_pages_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// Walks four pages in one child process, tables, history, customers and profile, and then checks
// in the parent what the fake print client recorded. Each part goes to its page by location, waits
// until the page shows the data it needs, acts, and waits for the effect in the widgets, the
// repositories or the providers. The store switch comes last, so the earlier parts all work on the
// store chosen at the sign-in. The parent reads the print calls only after the child's run has
// returned.
constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kAna = "cccccccc-0000-4000-8000-000000000001";
constexpr const char* kShopping = "22222222-2222-4222-8222-222222222223";

// The navigation is started and detached, so its own outcome is not seen here; the result is
// whether the location was reached in time.
bool pagesGo(RunningApp& app, const std::string& location) {
  app.container().read(appRouterProvider)->go(location).detach();
  return app.waitForLocation(location);
}

void visitTheSecondaryPages() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("signed in");

  // Tables: the demo day has an order in the kitchen at table 05.
  ASSERT_TRUE(pagesGo(app, "/tables"));
  TablesPage* tables = nullptr;
  TableCard* five = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    tables = app.shown<TablesPage>();
    // Cleared at each poll, so that a card found earlier is not used after the page has changed
    // its cards.
    five = nullptr;
    if (tables != nullptr) {
      for (TableCard* card : tables->map().cards()) {
        if (card->number().get_text() == "05") {
          five = card;
        }
      }
    }
    // Asks for the status too, as the card can be there before it shows the order.
    return five != nullptr && five->status().get_text() == "OCUPADA";
  })) << "the demo store's tables";
  // The card is pressed by emitting its release signal with a zeroed event that has only the type
  // and the left button set.
  GdkEventButton release{};
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  gboolean handled = FALSE;
  g_signal_emit_by_name(five->gobj(), "button-release-event", &release, &handled);
  // The panel must be there, carry this table's title and list its orders before the bill is asked
  // for; a panel without orders is not enough.
  ASSERT_TRUE(app.waitUntil([&] {
    return tables->panel() != nullptr && tables->panel()->header() &&
           tables->panel()->header()->first == "Mesa 05" &&
           !tables->panel()->listedOrders().empty();
  }));
  app.screenshot("e2e_pages_1_tables");
  ASSERT_NE(tables->panel()->printButton(), nullptr);
  tables->panel()->printButton()->clicked();
  // The confirmation is searched for among all the texts on screen, afresh at each poll.
  ASSERT_TRUE(app.waitUntil([&] {
    const auto texts = app.shownTexts();
    return std::find(texts.begin(), texts.end(), "Conta da mesa enviada") != texts.end();
  })) << "the bill goes to the print client";
  step("bill printed");

  // History: the day's closed orders, then one of them by its number.
  ASSERT_TRUE(pagesGo(app, "/dashboard/history"));
  OrderHistoryPage* history = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    history = app.shown<OrderHistoryPage>();
    return history != nullptr && history->listedOrders().size() >= 3;
  })) << "the closed orders of the demo day";
  app.screenshot("e2e_pages_2_history");
  // The list holds ids, so the order is read from the repository to learn the number the operator
  // would type.
  const auto first =
      app.container().read(orderRepositoryProvider)->getById(history->listedOrders().front());
  ASSERT_TRUE(first);
  // The number is typed with its sign: for a control of 12 the search text is "#12".
  app.type(history->searchEntry(), "#" + first->control);
  history->searchButton().clicked();
  // Comparing with a list of one id proves both that the order was found and that the others were
  // filtered out.
  ASSERT_TRUE(app.waitUntil(
      [&] { return history->listedOrders() == std::vector<std::string>{first->id}; }));
  step("history #" + first->control);

  // Customers: find Ana by part of her name and rename her.
  ASSERT_TRUE(pagesGo(app, "/customers"));
  CustomersPage* customers = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    customers = app.shown<CustomersPage>();
    return customers != nullptr && !customers->listedCustomers().empty();
  }));
  app.type(customers->searchEntry(), "beatriz");
  ASSERT_TRUE(app.waitUntil(
      [&] { return customers->listedCustomers() == std::vector<std::string>{kAna}; }));
  customers->showCustomerDialog(*app.container().read(customerRepositoryProvider)->getById(kAna));
  CustomerDialog* form = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (form = app.shown<CustomerDialog>()) != nullptr; }));
  app.screenshot("e2e_pages_3_customer");
  // The old name is cleared first, so that the entry holds just the new one when it is saved.
  app.clearEntry(form->nameField().entry());
  app.type(form->nameField().entry(), "Ana Beatriz Souza Reis");
  form->save();
  // Saving has to do two things: store the new name in the local repository and close the dialog.
  // Either may come first, so both are awaited together.
  ASSERT_TRUE(app.waitUntil([&] {
    const auto saved = app.container().read(customerRepositoryProvider)->getById(kAna);
    return saved && saved->name == "Ana Beatriz Souza Reis" &&
           app.shown<CustomerDialog>() == nullptr;
  }));
  // The local save does not prove that the change was sent. A count that is still loading has no
  // value and is not taken for zero.
  ASSERT_TRUE(app.waitUntil([&] {
    const auto& pending = app.container().read(pendingSyncCountStreamProvider);
    return pending.hasValue() && pending.value() == 0;
  })) << "the change reaches the server";
  step("customer renamed");

  // Profile: switch to the other store of the company.
  ASSERT_TRUE(pagesGo(app, "/profile"));
  ProfilePage* profile = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    profile = app.shown<ProfilePage>();
    // The switch is looked up by the store's id and is null until the page offers that store.
    return profile != nullptr && profile->storeSwitch(kShopping) != nullptr;
  }));
  app.screenshot("e2e_pages_4_profile");
  profile->storeSwitch(kShopping)->clicked();
  // The active store in the container decides, not how the switch looks.
  ASSERT_TRUE(app.waitUntil([&] {
    const auto store = app.container().read(activeStoreNotifierProvider);
    return store && store->id == kShopping;
  }));
  app.screenshot("e2e_pages_5_store_switched");
  step("store switched");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// Registered before main runs, under the name that the test passes to runDemoScenario.
[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("VisitTheSecondaryPages", visitTheSecondaryPages);
  return true;
}();

TEST(SecondaryPagesEndToEnd, TableBillHistoryCustomerAndStoreSwitchAgainstTheServer) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  // Installed in the temporary home before the child starts, so that it is in place when the bill
  // is printed. The folder returned is where the calls are recorded.
  const std::filesystem::path printer = test::installFakePrintClient(home.path());
  const test::ChildRun run =
      test::runDemoScenario("VisitTheSecondaryPages", "pages-token", "demo-pages-senha");
  EXPECT_TRUE(run.reached("bill printed")) << run.output;
  EXPECT_TRUE(run.reached("history #")) << run.output;
  EXPECT_TRUE(run.reached("customer renamed")) << run.output;
  EXPECT_TRUE(run.reached("store switched")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;

  std::vector<std::string> printed;
  // Each line is one JSON object. If the file is missing the loop does not run, printed stays
  // empty and the check below fails.
  std::ifstream calls(printer / "calls.jsonl");
  for (std::string line; std::getline(calls, line);) {
    const boost::json::object call = boost::json::parse(line).as_object();
    // Calls with another mode are passed over: just a real print job counts as the bill.
    if (call.at("mode") == "job") {
      printed.emplace_back(call.at("type").as_string());
    }
  }
  EXPECT_FALSE(printed.empty()) << "the table's bill";
}

}  // namespace
}  // namespace secondary_pages_e2e_test
}  // namespace pdv
