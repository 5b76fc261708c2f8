// A counter sale from the demo store, end to end: the real program signs in
// against the stand-in server (its own process), puts a product in a new
// order, pays half in cash (handing change) and half by credit card (with
// the card's fee) at the checkout, creates the order, which prints its
// copies through the fake print client, then opens it again and finishes
// it, opening the cash register on the way. The finished order is in the
// local store and its change reaches the server. The wide and the narrow
// checkout are kept as screenshots.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/order_summary_section.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace checkout_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";

void sellAtTheCheckout() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("signed in");

  const std::string tab = test::startSaleAtCheckout(app, kMistoQuente);
  ASSERT_FALSE(tab.empty());
  PaymentPanel* panel = test::checkoutPanel(app, "e2e_checkout_0_no_payments");
  ASSERT_NE(panel, nullptr);
  CheckoutPaymentSection& payments = panel->payments();
  const std::int64_t total = app.container().read(orderTabProvider(tab)).totalPriceCents;
  ASSERT_EQ(total, 1290);
  step("checkout");

  // Half in cash, half by credit card with its 2,99 % fee.
  const std::vector<std::string> chips = payments.card().chips()->chipLabels();
  const auto chipOf = [&](const std::string& name) -> Gtk::Button* {
    for (std::size_t i = 0; i < chips.size(); ++i) {
      if (chips[i] == name) {
        return payments.card().chips()->chipButtons().at(i);
      }
    }
    return nullptr;
  };
  ASSERT_NE(chipOf("Dinheiro"), nullptr) << ::testing::PrintToString(chips);
  chipOf("Dinheiro")->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return payments.card().inlineCard(0) != nullptr; }));
  test::typeAmount(app, *payments.card().inlineCard(0), "645");
  ASSERT_NE(chipOf("Cartão de Crédito"), nullptr);
  chipOf("Cartão de Crédito")->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return payments.card().inlineCard(1) != nullptr; }));
  EXPECT_EQ(payments.card().inlineCard(1)->amountField().text(), "6,45");
  // The customer hands 10,00 for the cash half.
  test::typeAmount(app, *payments.card().inlineCard(0), "1000");
  ASSERT_TRUE(app.waitUntil([&] { return payments.badge().text() == "Pago com troco"; }))
      << payments.badge().text();
  const OrderModel paid = app.container().read(orderTabProvider(tab)).copy();
  ASSERT_EQ(paid.payments->size(), 2u);
  EXPECT_EQ(paid.payments->at(0).amountRequestCents, 645);
  EXPECT_EQ(paid.payments->at(0).changeCents(), 355);
  EXPECT_EQ(paid.payments->at(1).amountRequestCents, 645);
  EXPECT_EQ(paid.payments->at(1).fee->totalCents, 19);
  EXPECT_EQ(paid.totalPriceCents, 1309);
  app.screenshot("e2e_checkout_1_wide");

  app.window().resize(860, 760);
  ASSERT_TRUE(app.waitUntil([&] {
    auto* checkout = app.shown<CheckoutScreen>();
    return checkout != nullptr && checkout->mobile() != nullptr;
  }));
  app.screenshot("e2e_checkout_2_narrow");
  app.window().resize(1280, 800);
  panel = test::checkoutPanel(app, "e2e_checkout_0_no_payments");
  ASSERT_NE(panel, nullptr);
  step("paid");

  // "Criar" saves the order, prints its copies and closes the tab.
  ASSERT_TRUE(test::createFromCheckout(app, *panel, "e2e_checkout_2b_still_open"));
  std::shared_ptr<OrderModel> created;
  ASSERT_TRUE(app.waitUntil([&] {
    const std::string storeId = app.container().read(activeStoreIdProvider).value_or("");
    for (const auto& order : app.container().read(orderRepositoryProvider)->getByStore(storeId)) {
      if (order->payments && order->payments->size() == 2 && order->totalPriceCents == 1309) {
        created = order;
        return true;
      }
    }
    return false;
  }));
  const std::string orderId = created->id;
  EXPECT_EQ(created->statusCurrent, "pending");
  step("created " + orderId);

  // Opened again, the pending counter order finishes from the menu.
  goToLocation(app.container(), "/orders/" + orderId);
  // Until the route has moved, the screen shown can still be the closed tab's
  // (its main action "Criar"), which goes away under the test's feet: wait
  // for the reopened order's own actions.
  ASSERT_TRUE(app.waitUntil([&] {
    auto* checkout = app.shown<CheckoutScreen>();
    return checkout != nullptr && checkout->desktop() != nullptr &&
           checkout->desktop()->paymentPanel().submit().splitButton() != nullptr &&
           !checkout->desktop()->paymentPanel().submit().splitButton()->loading() &&
           checkout->desktop()->paymentPanel().submit().control().main.label == "Pronto";
  })) << "the reopened order's actions are ready";
  MobileSubmitButton& submit = app.shown<CheckoutScreen>()->desktop()->paymentPanel().submit();
  ASSERT_TRUE(submit.splitButton()->openMenu());
  app.settle();
  std::vector<Gtk::Widget*> entries = submit.splitButton()->menu()->get_children();
  ASSERT_EQ(entries.size(), 1u);
  // As a click does, the choice also closes the menu (and lets go of the
  // keyboard it holds).
  submit.splitButton()->menu()->activate_item(*dynamic_cast<Gtk::MenuItem*>(entries.front()), true);

  // The store keeps a cash register: the operator opens it with 100,00.
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    opening = app.shown<OpenCashierDialog>();
    return opening != nullptr;
  }));
  app.type(opening->amountField(), "10000");
  opening->actions().confirmButton().clicked();
  if (!app.waitUntil([&] {
        const auto order = app.container().read(orderRepositoryProvider)->getById(orderId);
        return order && order->statusCurrent == "finished";
      })) {
    app.screenshot("e2e_checkout_3b_not_finished");
    FAIL() << "the order is not finished in the local store at " << app.location() << ": "
           << test::shownTextLine(app);
  }
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, orderId) == "finished"; }))
      << "the change reaches the server";
  app.screenshot("e2e_checkout_3_finished");
  step("finished");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("SellAtTheCheckout", sellAtTheCheckout);
  return true;
}();

TEST(CheckoutEndToEnd, CounterOrderPaidHalfInCashHalfByCardCreatedPrintedAndFinished) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::filesystem::path printer = test::installFakePrintClient(home.path());
  const test::ChildRun run =
      test::runDemoScenario("SellAtTheCheckout", "checkout-token", "demo-checkout-senha");
  EXPECT_TRUE(run.reached("checkout")) << run.output;
  EXPECT_TRUE(run.reached("paid")) << run.output;
  EXPECT_TRUE(run.reached("finished")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;

  std::vector<std::string> printed;
  std::ifstream calls(printer / "calls.jsonl");
  for (std::string line; std::getline(calls, line);) {
    const boost::json::object call = boost::json::parse(line).as_object();
    if (call.at("mode") == "job") {
      printed.emplace_back(call.at("type").as_string());
    }
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"order", "production"}))
      << "the created order's copies";
}

}  // namespace
}  // namespace checkout_e2e_test
}  // namespace pdv
