/*
 * Drives the running application through the steps of a shop's day: reaching the dashboard,
 * opening and closing the register, selling a combo and dying in the middle of a sale. Each step
 * acts on the shown widgets and then polls with waitUntil until the state it needs is there, so
 * the next step may follow at once. The void steps report through gtest's fatal assertions, which
 * leave only the function they stand in; a caller has to check for failure itself before going on.
 * openRegister expects a closed register and closeTheRegister an open one. The last two checks
 * read what a sale or closing left behind, in the sync queue and in the cache on disk.
 */
#include "tests/e2e/support/counter_steps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/async/task.h"
#include "core/app/app_paths.h"
#include "core/providers/repository_providers.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/cashier/close_cashier_dialog.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"

namespace pdv::test {

using namespace std::chrono_literals;

// A named namespace: the test sources may be compiled as one unit.
namespace counter_steps {

constexpr const char* kXBurguer = "66666666-0000-4000-8000-000000000001";
constexpr const char* kRefri = "66666666-0000-4000-8000-000000000003";

}  // namespace counter_steps

using namespace counter_steps;

void reachDashboard(RunningApp& app, const std::string& email) {
  ASSERT_TRUE(app.waitUntil([&] {
    const std::string at = app.location();
    return at == "/login" || at == "/dashboard" || at == "/workspace-selection";
  })) << app.location();
  if (app.location() == "/login") {
    signInToDashboard(app, email);
    return;
  }
  if (app.location() == "/workspace-selection") {
    pickStore(app);
    // A fatal assertion inside pickStore only returns from pickStore, so it has to be asked for
    // here; otherwise the wait below would add a second, misleading failure.
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
  }
  ASSERT_TRUE(app.waitForLocation("/dashboard")) << app.location();
}

// Waits for the page and for its notifier to finish loading, since registerOpen is asked right
// after. Null when the last poll found no page; callers assert on that.
CashierPage* shownCashierPage(RunningApp& app) {
  CashierPage* page = nullptr;
  app.waitUntil([&] {
    page = app.shown<CashierPage>();
    return page != nullptr && !app.container().read(cashierNotifierProvider).isLoading;
  });
  return page;
}

// An empty `shot` takes no screenshot. Ends on the dashboard, whereas closeTheRegister stays on
// the cashier page.
void openRegister(RunningApp& app, const std::string& digits, const std::string& shot) {
  goByTheSidebar(app, SidebarDestination::cashier, "/cashier");
  CashierPage* cashier = shownCashierPage(app);
  ASSERT_NE(cashier, nullptr);
  ASSERT_FALSE(registerOpen(app)) << "a fresh terminal has no register open";
  cashier->run(CashierPage::Action::openClose);
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    opening = app.shown<OpenCashierDialog>();
    return opening != nullptr;
  }));
  app.type(opening->amountField(), digits);
  opening->actions().confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return registerOpen(app); })) << shownTextLine(app);
  if (!shot.empty()) {
    app.screenshot(shot);
  }
  goByTheSidebar(app, SidebarDestination::dashboard, "/dashboard");
}

// `countedDigits` must match the amount the application expects in the drawer, or the difference
// check fails.
void closeTheRegister(RunningApp& app, const std::string& countedDigits, const std::string& shot) {
  goByTheSidebar(app, SidebarDestination::cashier, "/cashier");
  CashierPage* cashier = shownCashierPage(app);
  ASSERT_NE(cashier, nullptr);
  ASSERT_TRUE(registerOpen(app)) << "no register is open";
  app.screenshot(shot + "_cashier");
  cashier->run(CashierPage::Action::openClose);
  // Orders of the day may still be in progress: the operator closes anyway.
  CloseCashierDialog* closing = nullptr;
  // The condition also acts: the question about closing anyway may or may not appear, so each poll
  // without the closing dialog presses its button if one is shown.
  ASSERT_TRUE(app.waitUntil([&] {
    closing = app.shown<CloseCashierDialog>();
    if (closing == nullptr) {
      if (Gtk::Button* anyway = app.buttonWithText("Fechar caixa"); anyway != nullptr) {
        anyway->clicked();
      }
    }
    return closing != nullptr;
  })) << shownTextLine(app);
  // Selecting the whole field makes the typed digits replace its content instead of adding to it.
  closing->countedField().grab_focus();
  closing->countedField().select_region(0, -1);
  app.type(countedDigits);
  EXPECT_EQ(closing->differenceLabel(), "Caixa fechando corretamente")
      << "counted " << closing->countedField().get_text() << ", difference "
      << closing->differenceAmount();
  app.screenshot(shot + "_closing");
  closing->closeAndPrintButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return !registerOpen(app); })) << shownTextLine(app);
  ASSERT_TRUE(app.waitUntil([&] { return closedRegisterSynced(app) && queueSettled(app); }))
      << "the closing reaches the server";
  app.screenshot(shot + "_closed");
}

// Opening and closing share the resource "cashiers"; only a non-null close_date marks a closing. A
// record with "close_date": null is passed over. One closed record is enough, whichever session it
// belongs to.
bool closedRegisterSynced(RunningApp& app) {
  Task<std::vector<SyncQueueItem>> synced =
      app.container().read(syncQueueServiceProvider)->getSyncedItems();
  if (!app.waitUntil([&] { return synced.isReady(); })) {
    return false;
  }
  for (const SyncQueueItem& item : synced.get()) {
    if (item.resource != "cashiers") {
      continue;
    }
    const boost::json::object record = boost::json::parse(item.data).as_object();
    if (const auto* closed = record.if_contains("close_date"); closed && !closed->is_null()) {
      return true;
    }
  }
  return false;
}

bool addComboLanche(RunningApp& app, const std::string& shot) {
  ComboCard* combo = nullptr;
  if (!app.waitUntil([&] {
        auto* page = app.shown<ProductsPage>();
        combo = page != nullptr ? page->comboCard(kComboLancheId) : nullptr;
        return combo != nullptr;
      })) {
    ADD_FAILURE() << "no combo in the catalog";
    return false;
  }
  combo->tap();
  if (!app.waitUntil([&] { return comboCount(app, "slot-batata") == "1/1"; })) {
    ADD_FAILURE() << "auto fill places no side dish";
    return false;
  }
  tapComboOption(app, "slot-lanche", kXBurguer);
  addFromProductConfigurator(app);
  clickNamed(app, "combo-path-slot-refri");
  tapComboOption(app, "slot-refri", kRefri);
  // The tap helpers' results are not returned here, so a failure recorded anywhere earlier in the
  // test also stops the combo, without waiting for the slot.
  if (::testing::Test::HasFailure() ||
      !app.waitUntil([&] { return comboCount(app, "slot-refri") == "1/1"; })) {
    ADD_FAILURE() << "the combo is not complete";
    return false;
  }
  app.screenshot(shot);
  topConfiguratorBar(app)->mainButton().clicked();
  if (!app.waitUntil([&] { return configuratorBars(app) == 0; })) {
    ADD_FAILURE() << "the combo configurator stays open";
    return false;
  }
  return true;
}

// A missing cache directory sets `ec` and gives an empty loop, and a tenant without the file reads
// as empty text; both mean not found. `id` must not be empty, as an empty string is found in any
// text.
bool inTransactionsSnapshot(const std::string& id) {
  std::error_code ec;
  const std::filesystem::path cache = AppPaths::dataDir() / "cache";
  for (const auto& tenant : std::filesystem::directory_iterator(cache, ec)) {
    std::ifstream in(tenant.path() / "transactions.json");
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(id) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Returns only when something failed; otherwise the process ends by signal, so the parent sees
// `exited` false.
void killMidSale(RunningApp& app, const std::string& shot) {
  const std::string tab = startSaleAtCheckout(app, kMistoQuenteId);
  ASSERT_FALSE(tab.empty());
  PaymentPanel* panel = checkoutPanel(app, shot + "_no_payments");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(chooseMethod(app, *panel, "Dinheiro"));
  app.screenshot(shot);
  // A kill would hide what failed so far.
  if (::testing::Test::HasFailure()) {
    return;
  }
  step("mid-sale");
  // SIGKILL runs no exit handlers, so output still buffered in C streams would be lost without
  // this flush.
  std::fflush(nullptr);
  ::kill(::getpid(), SIGKILL);
}

}  // namespace pdv::test
