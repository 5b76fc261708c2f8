// The board's quick actions and marketplace drawers, end to end: the real
// program signs in against the stand-in server (its own process), finishes
// a paid delivery from its card, records a payment switch at the door, and
// answers an iFood dispute with a refund proposal and a 99Food cancellation
// request through the drawers the editor's banners open; the order changes
// reach the server through the queue, the answers through its remote calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <string>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/pages/board/dashboard_page.h"
#include "pdv/pages/board/food99_cancel_apply_drawer.h"
#include "pdv/pages/board/handshake_dispute_drawer.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/board/orders_kanban_view.h"
#include "pdv/pages/board/switch_payment_dialog.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/details/marketplace_ports.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/dispute/dispute_evidence_viewer.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace marketplace_board_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// The number is padded to twelve digits: 6 gives an id ending in "-000000000006". The 36
// characters and the closing zero fit into the 40 bytes.
std::string demoOrder(int control) {
  char id[40];
  std::snprintf(id, sizeof id, "0e0e0e0e-0000-4000-8000-%012d", control);
  return id;
}

// The last payment method the server confirmed for an order.
std::string syncedPaymentId(RunningApp& app, const std::string& orderId) {
  Task<std::vector<SyncQueueItem>> synced =
      app.container().read(syncQueueServiceProvider)->getSyncedItems();
  if (!app.waitUntil([&] { return synced.isReady(); })) {
    return {};
  }
  for (const SyncQueueItem& item : synced.get()) {
    // Only orders are parsed; the other resources in the queue have records of another shape.
    if (ResourceType::fromJsonKey(item.resource) != ResourceType::orders) {
      continue;
    }
    const boost::json::object record = boost::json::parse(item.data).as_object();
    // Each test guards the next: `at` throws on a missing key, `as_array` on another kind of
    // value, and `front` needs a list that is not empty.
    if (record.contains("id") && record.at("id") == orderId.c_str() &&
        record.contains("payments") && record.at("payments").is_array() &&
        !record.at("payments").as_array().empty()) {
      const auto& payment = record.at("payments").as_array().front().as_object();
      // A payment without a text id is passed over and the search goes on with the next record.
      if (const auto* id = payment.if_contains("payment_id"); id && id->is_string()) {
        return std::string(id->as_string());
      }
    }
  }
  return {};
}

// A new order of the day made from a demo one, stored and queued as the
// terminal stores its own.
OrderModel seedFrom(RunningApp& app, int control, int newControl,
                    const std::function<void(OrderModel&)>& shape) {
  auto orders = app.container().read(orderRepositoryProvider);
  std::shared_ptr<OrderModel> base = orders->getById(demoOrder(control));
  // ASSERT cannot be used in a function that returns a value, so the failure is noted here and the
  // null case leaves by itself with an empty order.
  EXPECT_NE(base, nullptr) << control;
  if (!base) {
    return {};
  }
  // Everything below changes this copy; the demo order in the repository stays as it is and can
  // serve as a base again.
  OrderModel order = base->copy();
  order.id = demoOrder(newControl);
  order.control = std::to_string(newControl);
  int index = 0;
  for (OrderItem& item : order.items) {
    char id[64];
    // The order's number and a running index make the id: the first item of order 201 ends in
    // "-000201000001". Without new ids the items would share those of the demo order.
    std::snprintf(id, sizeof id, "0d0d0d0d-0000-4000-8000-%06d%06d", newControl, ++index);
    item.id = id;
  }
  if (order.payments) {
    // The index runs on from the items: after two items, the first payment of order 201 ends in
    // "-000201000003".
    for (OrderPayment& payment : *order.payments) {
      char id[64];
      std::snprintf(id, sizeof id, "0f0f0f0f-0000-4000-8000-%06d%06d", newControl, ++index);
      payment.id = id;
    }
  }
  // Runs last, so the caller's changes stand over the copied values and are part of what is saved.
  shape(order);
  // The save gets a copy of its own and is awaited, so the order is stored before the caller looks
  // for it. What is returned is the order as shaped here, not as later read from the store.
  Task<OrderModel> saving = orders->saveOrder(order.copy());
  EXPECT_TRUE(app.waitUntil([&] { return saving.isReady(); }));
  return order;
}

// Runs in the child process, four parts in a fixed order. The first finishes order 6 and opens the
// register on the way; the second takes that same order as its base and undoes the finish in its
// copy. The third and fourth both start from order 9, each under a new number, so neither sees the
// other's request. A failed ASSERT ends the run, and the marks not reached tell where.
void answerTheMarketplaceOnTheBoard() {
  RunningApp app;
  test::signInToDashboard(app, "operador@demo.local");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  DashboardPage* page = nullptr;
  const std::string delivered = demoOrder(6);
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<DashboardPage>();
    return page != nullptr && page->kanban() != nullptr &&
           page->kanban()->cardFor(delivered) != nullptr;
  })) << "the day's orders reach the board";

  // 1. A quick finish of the paid delivery on the road.
  OrderQuickActionsRow* row = page->kanban()->cardFor(delivered)->quickActions();
  ASSERT_NE(row, nullptr);
  // `back` needs at least one button.
  ASSERT_FALSE(row->buttons().empty());
  row->buttons().back()->clicked();  // the primary one: "Entregue"
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    // The click does not finish the order yet: the register has to be opened first, and the finish
    // follows once the amount is confirmed.
    opening = app.shown<OpenCashierDialog>();
    return opening != nullptr;
  })) << "the store keeps a cash register";
  app.type(opening->amountField(), "10000");
  opening->actions().confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] {
    const auto order = app.container().read(orderRepositoryProvider)->getById(delivered);
    return order && order->statusCurrent == "finished";
  })) << "the quick finish";
  // Asked apart from the local status above, so a finish that did not happen can be told from one
  // that never left the terminal.
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, delivered) == "finished"; }))
      << "the finish reaches the server";
  app.screenshot("e2e_marketplace_1_finished");
  step("finished");

  // 2. Paid in cash with a discount; the customer paid by card at the door.
  const OrderModel switching = seedFrom(app, 6, 201, [](OrderModel& order) {
    // The base was finished in the first part, so the copy is set back on the road: its status,
    // and the last entry of its history when that is the finish.
    order.statusCurrent = "delivery";
    if (order.statusHistory && !order.statusHistory->empty() &&
        order.statusHistory->back().status == "finished") {
      order.statusHistory->pop_back();
    }
    order.paymentDiscountCents = 300;
    order.discountCents = 300;
    // The total is lowered first, because the payment below takes its amounts from it: a total of
    // 5000 cents would become 4700, requested and paid alike.
    order.totalPriceCents -= 300;
    if (order.payments && !order.payments->empty()) {
      order.payments->front().amountRequestCents = order.totalPriceCents;
      order.payments->front().amountPaidCents = order.totalPriceCents;
    }
  });
  OrderCard* card = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    page = app.shown<DashboardPage>();
    // Page and card are looked up again at each turn, as the new order's card reaches the board
    // some time after the save.
    card = page && page->kanban() ? page->kanban()->cardFor(switching.id) : nullptr;
    return card != nullptr && card->quickActions() != nullptr &&
           card->quickActions()->buttons().size() == 2;
  })) << "the seeded order offers the switch";
  // The switch is the first of the two buttons; the last is the finish, as in the first part.
  card->quickActions()->buttons().front()->clicked();
  SwitchPaymentDialog* dialog = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    dialog = app.shown<SwitchPaymentDialog>();
    return dialog != nullptr && dialog->chips() != nullptr &&
           !dialog->chips()->chipButtons().empty();
  }));
  dialog->chips()->chipButtons().front()->clicked();
  app.settle();
  // Taken before the confirmation, while the dialog is still there to be asked.
  const std::string chosen = dialog->selected() ? dialog->selected()->id : std::string();
  EXPECT_NE(dialog->totalText().find("Novo total"), std::string::npos);
  app.screenshot("e2e_marketplace_2_switch_dialog");
  dialog->confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] {
    const auto order = app.container().read(orderRepositoryProvider)->getById(switching.id);
    // Exactly one payment with the chosen method: the old one was replaced, not joined by a
    // second.
    return order && order->payments && order->payments->size() == 1 &&
           order->payments->front().paymentId == chosen;
  })) << "the switch is stored";
  ASSERT_TRUE(app.waitUntil([&] { return syncedPaymentId(app, switching.id) == chosen; }))
      << "the switch reaches the server";
  step("switched");

  // 3. An iFood dispute, answered with a refund proposal.
  const UtcTime now = ServerClock::now();
  const OrderModel disputed = seedFrom(app, 9, 202, [now](OrderModel& order) {
    order.saleschannel = "ifood";
    OrderHandshake dispute;
    dispute.disputeId = "disp-202";
    dispute.type = "AFTER_DELIVERY_PARTIALLY";
    dispute.message = "O lanche chegou frio.";
    // Counted from the server clock's present time, so the dispute is still open whenever the test
    // runs.
    dispute.expiresAt = now + 10min;
    HandshakeAlternative refund;
    refund.alternativeId = "alt-202";
    refund.type = "REFUND";
    refund.maxAmountCents = 2500;
    dispute.alternatives = std::vector<HandshakeAlternative>{refund};
    std::vector<HandshakeEvidence> evidences(3);
    evidences[0].url = "https://evidence.example/burger.png";
    evidences[1].url = "https://evidence.example/corrupt.jpg";
    evidences[2].url = "https://evidence.example/fries.png";
    dispute.evidences = evidences;
    order.ifood.emplace();
    order.ifood->handshake = dispute;
  });
  // The drawer is opened through the provider's function, as the program would open it, on a copy
  // of the order. Its task is let go; the drawer's appearing and closing are watched instead.
  app.container().read(handshakeDisputeDrawerProvider)(*page, disputed.copy()).detach();
  HandshakeDisputeDrawer* drawer = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    drawer = app.shown<HandshakeDisputeDrawer>();
    if (drawer == nullptr || drawer->evidenceViewer() == nullptr ||
        drawer->evidenceViewer()->tiles().size() != 3) {
      return false;
    }
    // A tile still loading shows neither a picture nor the placeholder. Without waiting for all
    // three, the check below could come too early.
    for (DisputeEvidenceThumbnail* tile : drawer->evidenceViewer()->tiles()) {
      if (!tile->showsPicture() && !tile->showsPlaceholder()) {
        return false;
      }
    }
    return true;
  })) << "the application's port opens the drawer and the evidence arrives";
  // The tiles follow the order of the evidences, so index 1 is "corrupt.jpg", the one that cannot
  // be drawn.
  EXPECT_TRUE(drawer->evidenceViewer()->tiles()[1]->showsPlaceholder());
  // The amount's entry belongs to this choice, so the drawer is given time to change before the
  // entry is asked for.
  drawer->choose(DisputeChoice::alternative);
  app.settle();
  ASSERT_NE(drawer->amountEntry(), nullptr);
  // Stays within the 2500 cents the alternative allows; the send button is awaited because it
  // becomes available only with an amount.
  app.type(*drawer->amountEntry(), "1250");
  ASSERT_TRUE(app.waitUntil([&] { return drawer->sendButton()->get_sensitive(); }));
  app.screenshot("e2e_marketplace_3_dispute");
  drawer->sendButton()->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<HandshakeDisputeDrawer>() == nullptr; }))
      << "the server takes the proposal";
  // Read from the repository, since `disputed` still holds the order as it was seeded.
  const auto answered = app.container().read(orderRepositoryProvider)->getById(disputed.id);
  ASSERT_TRUE(answered && answered->ifood && answered->ifood->handshake);
  EXPECT_EQ(answered->ifood->handshake->status, "ALTERNATIVE_REPLIED");
  step("disputed");

  // 4. A 99Food customer's cancellation request, accepted.
  const OrderModel asked = seedFrom(app, 9, 203, [now](OrderModel& order) {
    // The base is the demo order 9 again and not the disputed 202, so this order carries no
    // dispute.
    order.saleschannel = "food99";
    OrderFood99 food99;
    OrderFood99CancelApply apply;
    apply.applyId = "apply-203";
    apply.reason = "Pedi no endereço errado";
    apply.expiresAt = now + 4min;
    food99.cancelApply = apply;
    order.food99 = food99;
  });
  app.container().read(food99CancelApplyDrawerProvider)(*page, asked.copy(), std::nullopt).detach();
  Food99CancelApplyDrawer* cancel = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    cancel = app.shown<Food99CancelApplyDrawer>();
    return cancel != nullptr && cancel->acceptButton().get_sensitive();
  }));
  app.screenshot("e2e_marketplace_4_food99");
  cancel->acceptButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<Food99CancelApplyDrawer>() == nullptr; }))
      << "the server takes the answer";
  // The toast is not tied to the drawer's closing, so the texts on screen are gathered anew at
  // each turn until it shows.
  EXPECT_TRUE(app.waitUntil([&] {
    const std::vector<std::string> texts = app.shownTexts();
    return std::find(texts.begin(), texts.end(), "Cancelamento aceito na 99") != texts.end();
  })) << "a toast tells the answer went";
  app.screenshot("e2e_marketplace_5_answered");
  step("cancelled");
  // Counts failed EXPECTs too, such as a missing toast, which do not stop the scenario by
  // themselves.
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

// Registered before `main`, so the child process can find the scenario by its name.
[[maybe_unused]] const bool kMarketplaceScenarios = [] {
  test::registerScenario("AnswerTheMarketplaceOnTheBoard", answerTheMarketplaceOnTheBoard);
  return true;
}();

TEST(MarketplaceBoardEndToEnd, QuickFinishPaymentSwitchDisputeAndCancellationRequest) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const test::ChildRun run = test::runDemoScenario("AnswerTheMarketplaceOnTheBoard",
                                                   "marketplace-token", "demo-marketplace-senha");
  EXPECT_TRUE(run.reached("finished")) << run.output;
  EXPECT_TRUE(run.reached("switched")) << run.output;
  EXPECT_TRUE(run.reached("disputed")) << run.output;
  EXPECT_TRUE(run.reached("cancelled")) << run.output;
  // Asked besides the marks, as a child that reached "cancelled" may still fail while closing.
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace marketplace_board_e2e_test
}  // namespace pdv
