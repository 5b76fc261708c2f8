/*
 * Fixes the rules behind the quick actions of an order: which ones are offered, what they are
 * called, and which one a card dropped on a column triggers. The effective status comes first,
 * since an open dispute replaces the stored status and leaves no actions; type, channel and
 * tracker then narrow the choice. Further tests cover the waiting time, payment switching, payment
 * locks and opening WhatsApp. Apart from the WhatsApp launch, which runs a task to its end, these
 * are plain calls on models built in the test, with no shared state.
 */
#include "pdv/workflow/order_quick_actions.h"

#include <gtest/gtest.h>

#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/status_history_factory.h"
#include "pdv/workflow/local_whatsapp.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace order_quick_actions_test {
namespace {

using Action = OrderQuickAction;
using Actions = std::vector<OrderQuickAction>;
using namespace std::chrono_literals;

// Sets just the fields that the rules branch on. Payments, history and marketplace data keep their
// defaults until a test adds them.
OrderModel orderOf(std::string type, std::string status, std::string channel = "pdv") {
  OrderModel order;
  order.id = "ord-1";
  order.type = std::move(type);
  order.statusCurrent = std::move(status);
  order.saleschannel = std::move(channel);
  return order;
}

TEST(OrderQuickActionsTest, ActionsFollowStatusTypeChannelAndTracker) {
  struct Case {
    const char* type;
    const char* status;
    const char* channel;
    bool tracker;
    Actions expected;
  };
  // With the tracker off, a balcony or takeout order may finish without being marked ready; with
  // it on, ready has to come first. Table and command orders skip ready on the pdv and
  // querana_food channels, but on ifood and food99 they follow the balcony rule. A delivery must
  // be dispatched before it can finish, with or without the tracker.
  const Case cases[] = {
      {"balcony", "processing", "pdv", false, {Action::ready, Action::finish}},
      {"balcony", "pending", "pdv", true, {Action::ready}},
      {"takeout", "processing", "site", false, {Action::ready, Action::finish}},
      {"table", "processing", "pdv", false, {Action::finish}},
      {"command", "pending", "querana_food", true, {Action::finish}},
      {"table", "processing", "ifood", false, {Action::ready, Action::finish}},
      {"table", "processing", "food99", true, {Action::ready}},
      {"delivery", "processing", "pdv", true, {Action::ready, Action::dispatch}},
      {"delivery", "processing", "ifood", false, {Action::ready, Action::dispatch}},
      {"delivery", "ready", "pdv", false, {Action::dispatch}},
      {"takeout", "ready", "pdv", false, {Action::finish}},
      {"table", "ready", "pdv", false, {Action::finish}},
      {"delivery", "delivery", "pdv", false, {Action::finish}},
      {"balcony", "open", "pdv", false, {}},
      {"balcony", "finished", "pdv", false, {}},
      {"delivery", "canceled", "pdv", false, {}},
      {"balcony", "new_items", "pdv", false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orderQuickActions(orderOf(c.type, c.status, c.channel), c.tracker), c.expected)
        << c.type << " " << c.status << " " << c.channel << " tracker=" << c.tracker;
  }
}

TEST(OrderQuickActionsTest, AnUnansweredDisputeCountsAsACancellationRequest) {
  OrderModel order = orderOf("delivery", "processing", "ifood");
  order.ifood.emplace();
  // A handshake that has no status yet is the unanswered case. It hides the stored "processing"
  // from the rules.
  order.ifood->handshake.emplace();
  order.ifood->handshake->disputeId = "disp-1";
  EXPECT_EQ(effectiveOrderStatus(order), "cancellation_requested");
  EXPECT_TRUE(orderQuickActions(order, true).empty());

  // Once the dispute has an answer, the stored status counts again and the normal delivery actions
  // return.
  order.ifood->handshake->status = "ACCEPTED";
  EXPECT_EQ(effectiveOrderStatus(order), "processing");
  EXPECT_EQ(orderQuickActions(order, true), (Actions{Action::ready, Action::dispatch}));
}

TEST(OrderQuickActionsTest, ADroppedCardTakesTheFirstActionThatReachesTheColumn) {
  const OrderModel delivery = orderOf("delivery", "processing");
  EXPECT_EQ(orderDropAction(delivery, {"ready"}, false), Action::ready);
  EXPECT_EQ(orderDropAction(delivery, {"delivery"}, false), Action::dispatch);
  // The order of the actions decides, not the order of the column's statuses. Ready comes before
  // dispatch for this order, so it wins although "delivery" is listed first.
  EXPECT_EQ(orderDropAction(delivery, {"delivery", "ready"}, false), Action::ready);
  // A delivery in processing offers no finish, so the drop does nothing instead of skipping the
  // dispatch.
  EXPECT_EQ(orderDropAction(delivery, {"finished"}, false), std::nullopt);
  // The tracker removes finish from the actions, and the same drop that works without it on the
  // next line has no effect here.
  EXPECT_EQ(orderDropAction(orderOf("balcony", "processing"), {"finished"}, true), std::nullopt);
  EXPECT_EQ(orderDropAction(orderOf("balcony", "processing"), {"finished"}, false), Action::finish);
}

// The finish label depends on the type, as closing a table's bill and handing over a delivery are
// different acts for the operator. For the balcony it is the general "Finalizar".
TEST(OrderQuickActionsTest, LabelsNameTheFinishByTypeAndStatus) {
  EXPECT_EQ(orderQuickActionLabel(orderOf("table", "ready"), Action::finish), "Fechar conta");
  EXPECT_EQ(orderQuickActionLabel(orderOf("command", "processing"), Action::finish),
            "Fechar conta");
  EXPECT_EQ(orderQuickActionLabel(orderOf("takeout", "ready"), Action::finish), "Retirado");
  EXPECT_EQ(orderQuickActionLabel(orderOf("delivery", "delivery"), Action::finish), "Entregue");
  EXPECT_EQ(orderQuickActionLabel(orderOf("balcony", "processing"), Action::finish), "Finalizar");
  EXPECT_EQ(orderQuickActionLabel(orderOf("balcony", "ready"), Action::ready), "Pronto");
  EXPECT_EQ(orderQuickActionLabel(orderOf("delivery", "ready"), Action::dispatch),
            "Saiu p/ entrega");
  // switchPayment has a label although none of the action lists expected above contains it; its
  // own condition is canSwitchPaymentAtDelivery.
  EXPECT_EQ(orderQuickActionLabel(orderOf("delivery", "ready"), Action::switchPayment),
            "Trocou a forma na entrega");
}

TEST(OrderQuickActionsTest, TrackerIsTheStoresFlagElseTheMarketplaceChannels) {
  StoreModel tracked;
  tracked.config.tracker.store = true;
  // The flag is off by default, so this store stands for one without a tracker.
  StoreModel untracked;
  EXPECT_TRUE(orderTrackerEnabled(orderOf("balcony", "pending"), tracked));
  EXPECT_FALSE(orderTrackerEnabled(orderOf("balcony", "pending"), untracked));
  // No store at all counts like a store with the flag off.
  EXPECT_FALSE(orderTrackerEnabled(orderOf("balcony", "pending", "site"), std::nullopt));
  for (const char* channel : {"ifood", "querana_food", "food99"}) {
    // These channels have the tracker even when the store's own flag is off.
    EXPECT_TRUE(orderTrackerEnabled(orderOf("balcony", "pending", channel), untracked)) << channel;
  }
}

TEST(OrderQuickActionsTest, ReadyWaitCountsFromTheLatestReadyEntry) {
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-05T18:30:00Z");
  OrderModel order = orderOf("balcony", "ready");
  // The status alone is not enough: without a history entry there is no start time, so the result
  // is empty, not zero.
  EXPECT_EQ(readyWait(order, now), std::nullopt);
  order.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("ready", now - 30min),
      StatusHistoryFactory::create("processing", now - 20min),
      StatusHistoryFactory::create("ready", now - 5min),
  };
  // The order was ready twice, 30 and 5 minutes ago. The count restarts with the later entry and
  // gives 5 minutes, not 30.
  EXPECT_EQ(readyWait(order, now), std::chrono::microseconds(5min));
  // An entry 2 minutes ahead of now, as clocks that disagree can produce, would give -2 minutes;
  // the result is held at zero.
  order.statusHistory->push_back(StatusHistoryFactory::create("ready", now + 2min));
  EXPECT_EQ(readyWait(order, now), std::chrono::microseconds::zero());
}

TEST(OrderQuickActionsTest, PaymentSwitchNeedsAnOfflineDiscountedOpenOrder) {
  OrderPayment cash;
  cash.paymentKind = "money";
  OrderPayment discounted = cash;
  discounted.discount = OrderPaymentDiscount{500, 100};

  OrderModel order = orderOf("delivery", "delivery");
  order.payments = std::vector<OrderPayment>{cash};
  EXPECT_FALSE(canSwitchPaymentAtDelivery(order)) << "no discount to lose";
  // A discount on the order is enough, even when the payment itself carries none.
  order.paymentDiscountCents = 150;
  EXPECT_TRUE(canSwitchPaymentAtDelivery(order));
  // Removes the order's discount so that the next check rests on the payment's discount alone.
  order.paymentDiscountCents.reset();
  order.payments = std::vector<OrderPayment>{discounted};
  EXPECT_TRUE(canSwitchPaymentAtDelivery(order));

  // Works on a copy, so the order stays eligible and each refusal below has a single cause.
  OrderModel online = order;
  online.payments->front().online = true;
  EXPECT_FALSE(canSwitchPaymentAtDelivery(online));
  for (const char* closed : {"finished", "canceled", "refused", "refunded", "canceling"}) {
    OrderModel other = order;
    other.statusCurrent = closed;
    EXPECT_FALSE(canSwitchPaymentAtDelivery(other)) << closed;
  }
  // Same status and same discounted payment; the type alone rules it out.
  OrderModel table = order;
  table.type = "table";
  EXPECT_FALSE(canSwitchPaymentAtDelivery(table));
}

TEST(OrderQuickActionsTest, OpenOrIssuedNotesLockThePayments) {
  auto note = [](const char* status) {
    FiscalDocumentModel document;
    document.statusCurrent = status;
    return document;
  };
  EXPECT_FALSE(nfceLocksPayments({}));
  EXPECT_FALSE(nfceLocksPayments({note("rejected"), note("canceled")}));
  for (const char* status : {"issued", "contingency", "pending", "unknown"}) {
    // The rejected note comes first on purpose: one locking note anywhere in the list is enough,
    // so the check can't stop at the first. A note whose status is "unknown" locks too.
    EXPECT_TRUE(nfceLocksPayments({note("rejected"), note(status)})) << status;
  }
}

// Punctuation is dropped before the digits are counted. Numbers of 10 or 11 digits get 55 in
// front, so 16 3333-0000 becomes 551633330000, while one that already has the code is kept. Nine
// digits lack the area code and 16 are too many, so both give no number.
TEST(LocalWhatsAppTest, NumbersGetTheCountryCodeWhenTheyLackIt) {
  EXPECT_EQ(localWhatsAppNumber("(16) 99999-0000"), "5516999990000");
  EXPECT_EQ(localWhatsAppNumber("16 3333-0000"), "551633330000");
  EXPECT_EQ(localWhatsAppNumber("+55 16 99999-0000"), "5516999990000");
  EXPECT_EQ(localWhatsAppNumber("999990000"), std::nullopt);
  EXPECT_EQ(localWhatsAppNumber("1234567890123456"), std::nullopt);
  EXPECT_EQ(localWhatsAppNumber(std::nullopt), std::nullopt);
}

TEST(LocalWhatsAppTest, TheAppSchemeFallsBackToTheWebAddress) {
  std::vector<std::string> launched;
  bool appInstalled = false;
  LocalWhatsAppLauncher launcher = [&](std::string uri) {
    // Records each address and answers whether it could be opened: web addresses succeed, the app
    // scheme just when appInstalled is set. Capturing by reference lets the test flip that flag
    // later without building a new launcher.
    launched.push_back(uri);
    return ready(appInstalled || uri.starts_with("https://"));
  };
  EXPECT_TRUE(test::runToCompletion(openLocalWhatsApp(launcher, "5516999990000")));
  EXPECT_EQ(launched, (std::vector<std::string>{"whatsapp://send?phone=5516999990000",
                                                "https://wa.me/5516999990000"}));
  launched.clear();
  appInstalled = true;
  EXPECT_TRUE(test::runToCompletion(openLocalWhatsApp(launcher, "5516999990000")));
  // With the app present the first address succeeds and the web address must not be tried, or the
  // chat would open twice.
  EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
}  // namespace order_quick_actions_test
}  // namespace pdv
