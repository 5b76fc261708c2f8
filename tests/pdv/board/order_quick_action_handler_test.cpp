/*
 * Runs the quick actions of an order card against a stored order and checks what is left behind:
 * the order, the queue of orders to save, the toasts and the ids of opened orders. Dialogs are
 * replaced by functions that answer at once, so a test can dismiss one or change the data while it
 * is open. An action receives the order as the card shows it, which may be older than the stored
 * one, so the tests read the order again before the next action. The payment switch rules are also
 * called directly.
 */
#include "pdv/board/order_quick_action_handler.h"

#include <gtest/gtest.h>

#include "pdv/board/board_order_actions.h"
#include "pdv/board/switch_payment_rules.h"
#include "pdv/board/route_selection.h"
#include "pdv/order/open_orders_notifier.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/utils/currency_utils.h"
#include "pdv/workflow/order_action_lock.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"

namespace pdv {
namespace order_quick_action_handler_test {
namespace {

using pdv::testing::Toast;
using test::deliveredOrder;

OrderModel preparingDelivery(const std::string& id, const std::string& control) {
  OrderModel order = deliveredOrder(id, control);
  order.statusCurrent = "processing";
  // The history is replaced by a single entry so that it agrees with the status set above.
  order.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("processing", test::kWorkflowNow - std::chrono::minutes(5))};
  return order;
}

class OrderQuickActionHandlerTest : public test::OrderStoreFixture {
 protected:
  void quick(const OrderModel& order, OrderQuickAction action) {
    OpenOrderCallback open = [this](const OrderModel& o) { opened_.push_back(o.id); };
    QuickActionPrompts prompts = prompts_;
    // Set on a copy, so the cashier prompt answers with no cashier on each call and prompts_ keeps
    // what the test put there.
    prompts.openCashier = [](UiContextRef) { return ready(std::optional<CashierModel>()); };
    run(OrderQuickActionHandler::run(screen_, container_, action, open, order, prompts));
  }
  std::vector<std::string> opened_;
  // Filled in by the tests that script a dialog. Their functions capture locals by reference, so
  // those locals must outlive the quick call.
  QuickActionPrompts prompts_;
};

TEST_F(OrderQuickActionHandlerTest, ReadyAndDispatchAppendTheStatusSaveAndReport) {
  store({preparingDelivery("o1", "101")});
  quick(*stored("o1"), OrderQuickAction::ready);
  EXPECT_EQ(stored("o1")->statusCurrent, "ready");
  EXPECT_EQ(stored("o1")->statusHistory->back().userName, "Ana");
  EXPECT_EQ(queuedOrderIds(), std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.orderStatus->notified.back(),
            std::make_pair(std::string("o1"), std::string("ready")));

  // The order is read again: the copy used for the first action still says processing and would be
  // refused as stale.
  quick(*stored("o1"), OrderQuickAction::dispatch);
  EXPECT_EQ(stored("o1")->statusCurrent, "delivery");
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"success", "Pedido #101 movido para pronto!"},
                                {"success", "Pedido #101 movido para entrega!"}}));
}

TEST_F(OrderQuickActionHandlerTest, ACardDecidedOnAStaleOrderChangesNothing) {
  const OrderModel onCard = preparingDelivery("o1", "101");
  // The stored order has moved on to delivery while the card's copy has not. The action notices
  // the difference and gives up with a warning, leaving the save queue empty.
  OrderModel moved = onCard.copy();
  moved.statusCurrent = "delivery";
  store({moved});
  quick(onCard, OrderQuickAction::ready);  // the card still shows it in preparation
  EXPECT_EQ(stored("o1")->statusCurrent, "delivery");
  EXPECT_TRUE(queuedOrderIds().empty());
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"warning", "O pedido #101 mudou de status"}}));
}

TEST_F(OrderQuickActionHandlerTest, DispatchNeedsFullPaymentAndOpensTheOrderOtherwise) {
  OrderModel unpaid = preparingDelivery("o1", "101");
  // Without payments the dispatch is refused and the order is opened instead.
  unpaid.payments.reset();
  store({unpaid});
  quick(*stored("o1"), OrderQuickAction::dispatch);
  EXPECT_EQ(stored("o1")->statusCurrent, "processing");
  EXPECT_EQ(opened_, std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.toasts->messages(), std::vector<std::string>{"Pagamento incompleto"});
  quick(*stored("o1"), OrderQuickAction::ready);  // ready does not ask for payment
  EXPECT_EQ(stored("o1")->statusCurrent, "ready");
}

TEST_F(OrderQuickActionHandlerTest, FinishBooksTheOrderAndALockedOrderIsLeftAlone) {
  store({deliveredOrder("o1", "101"), deliveredOrder("o2", "102")});
  quick(*stored("o1"), OrderQuickAction::finish);
  EXPECT_EQ(stored("o1")->statusCurrent, "finished");
  EXPECT_EQ(ports_.toasts->toasts.back(),
            (Toast{"success", "Pedido #101 finalizado com sucesso!"}));

  // An action already running on the order: nothing happens.
  auto& lock = container_.read(orderActionLockProvider.notifier());
  // The lock is held for as long as this completer is open, so the finish below meets an action
  // still in progress.
  auto gate = std::make_shared<Completer<bool>>();
  std::function<Task<bool>()> hold = [gate] { return gate->task(); };
  Task<std::optional<bool>> held = lock.run("o2", hold);
  quick(*stored("o2"), OrderQuickAction::finish);
  EXPECT_EQ(stored("o2")->statusCurrent, "delivery");
  // Completed before the held task is run to its end; otherwise nothing would let that task
  // finish.
  gate->complete(true);
  run(std::move(held));
}

TEST_F(OrderQuickActionHandlerTest, RouteAssemblyTurnsTapsIntoSelectionAndIgnoresActions) {
  const OrderModel order = preparingDelivery("o1", "101");
  store({order});
  BoardOrderActions::openOrder(container_, *stored("o1"));
  EXPECT_EQ(ports_.navigation->locations, std::vector<std::string>{"/orders/o1"});
  EXPECT_EQ(container_.read(openOrdersProvider).activeId, "o1");

  ProviderSubscription keep = container_.listen(routeSelectionProvider, [](const auto&) {});
  container_.read(routeSelectionProvider.notifier()).start();
  // The same call as before now adds the order to the route: its id appears in the selection and
  // the navigation count stays at 1.
  BoardOrderActions::openOrder(container_, *stored("o1"));
  EXPECT_EQ(container_.read(routeSelectionProvider).orderIds, std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.navigation->locations.size(), 1U);
  run(BoardOrderActions::quickAction(screen_, container_, *stored("o1"), OrderQuickAction::ready));
  EXPECT_EQ(stored("o1")->statusCurrent, "processing");

  // Starting a new order still navigates during route assembly. The comparison covers the prefix
  // alone, since rfind with position 0 can match only at the start.
  BoardOrderActions::openNewOrder(container_);
  ASSERT_EQ(ports_.navigation->locations.size(), 2U);
  EXPECT_EQ(ports_.navigation->locations.back().rfind("/orders/new/", 0), 0U);
}

// Paid in cash with a 10 % payment discount, out for delivery.
OrderModel discountedCashDelivery(const std::string& id, const std::string& control) {
  OrderModel order = deliveredOrder(id, control, 4500);
  // 5000 less 500 is the total of 4500 passed above. The whole discount depends on the payment
  // method, so a switch to one without a discount brings the total back to 5000.
  order.subTotalCents = 5000;
  order.paymentDiscountCents = 500;
  order.discountCents = 500;
  return order;
}

PaymentModel cardMethod() {
  PaymentModel card;
  card.id = "pm-card";
  card.name = "Cartão";
  card.kind = "credit";
  card.isActive = true;
  PaymentAvailability counter;
  counter.id = "av-card";
  counter.storeId = "store-1";
  counter.isActive = true;
  card.availabilities.push_back(counter);
  return card;
}

TEST_F(OrderQuickActionHandlerTest, DispatchAsksForACourierWhenThereIsNone) {
  OrderModel order = preparingDelivery("o1", "101");
  order.courier.reset();
  store({order});
  int asked = 0;
  // Two levels: an empty outer value is a dismissed dialog, a filled outer value with an empty
  // inner one is the choice of no courier, and both filled is a courier.
  std::optional<std::optional<CourierModel>> answer;  // dismissed first
  prompts_.pickCourier = [&](UiContextRef) {
    ++asked;
    return ready(answer);
  };
  quick(*stored("o1"), OrderQuickAction::dispatch);
  // Dismissing cancels the whole dispatch silently: no status change, no save, no toast.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(stored("o1")->statusCurrent, "processing");
  EXPECT_TRUE(queuedOrderIds().empty());
  EXPECT_TRUE(ports_.toasts->toasts.empty());

  CourierModel joao;
  joao.id = "c-1";
  joao.name = "João";
  answer = std::optional<CourierModel>(joao);
  quick(*stored("o1"), OrderQuickAction::dispatch);
  EXPECT_EQ(stored("o1")->statusCurrent, "delivery");
  ASSERT_TRUE(stored("o1")->courier);
  EXPECT_EQ(stored("o1")->courierId(), std::optional<std::string>("c-1"));

  // "Nenhum" dispatches without a courier.
  store({preparingDelivery("o2", "102")});
  // Assigning an empty inner optional fills the outer one, so this is a choice and not a
  // dismissal.
  answer = std::optional<CourierModel>();
  quick(*stored("o2"), OrderQuickAction::dispatch);
  EXPECT_EQ(stored("o2")->statusCurrent, "delivery");
  EXPECT_FALSE(stored("o2")->courier);
}

TEST_F(OrderQuickActionHandlerTest, AFinishTheOperatorDoesNotConfirmSavesNothing) {
  store({deliveredOrder("o1", "101")});
  bool confirm = false;
  // Captured by reference, so flipping confirm lets the same prompt first refuse and then accept.
  prompts_.confirmFinish = [&](UiContextRef, OrderModel) { return ready(confirm); };
  quick(*stored("o1"), OrderQuickAction::finish);
  EXPECT_EQ(stored("o1")->statusCurrent, "delivery");
  EXPECT_TRUE(queuedOrderIds().empty());
  confirm = true;
  quick(*stored("o1"), OrderQuickAction::finish);
  EXPECT_EQ(stored("o1")->statusCurrent, "finished");
}

TEST_F(OrderQuickActionHandlerTest, SwitchPaymentSavesTheNewMethodAndTotalKeepingTheStatus) {
  store({discountedCashDelivery("o1", "101")});
  int dialogs = 0;
  prompts_.choosePayment = [&](UiContextRef, OrderModel) {
    ++dialogs;
    return ready(std::optional<PaymentModel>(cardMethod()));
  };
  quick(*stored("o1"), OrderQuickAction::switchPayment);
  EXPECT_EQ(dialogs, 1);
  std::shared_ptr<OrderModel> saved = stored("o1");
  ASSERT_TRUE(saved->payments);
  // The new payment replaces the cash one instead of being added beside it.
  ASSERT_EQ(saved->payments->size(), 1U);
  EXPECT_EQ(saved->payments->front().paymentId, std::optional<std::string>("pm-card"));
  EXPECT_EQ(saved->totalPriceCents, 5000);
  EXPECT_EQ(saved->statusCurrent, "delivery");
  // A switch is no status change: no history entry is added and no status notification is sent.
  EXPECT_EQ(saved->statusHistory->size(), 1U);
  EXPECT_EQ(queuedOrderIds(), std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"success", "Pedido #101: forma trocada para Cartão. Novo total " +
                                                CurrencyUtils::format(5000)}}));
  EXPECT_TRUE(ports_.orderStatus->notified.empty());
}

TEST_F(OrderQuickActionHandlerTest, SwitchPaymentStopsOnAStandingNfceOrAnOrderThatChanged) {
  // The dialogs member is how often the payment choice must be asked for, and a null warning means
  // the switch goes through. The lock is checked twice: an NFC-e present beforehand stops the
  // action with 0 dialogs, one that appears during the dialog stops it after 1.
  const struct {
    const char* name;
    const char* nfceBefore;  // nullptr: none
    bool nfceDuringDialog;
    bool finishedDuringDialog;
    int dialogs;
    const char* warning;
  } cases[] = {
      {"issued before", "issued", false, false, 0,
       "Cancele a NFC-e antes de trocar a forma de pagamento."},
      {"a cancelled one does not lock", "canceled", false, false, 1, nullptr},
      {"issued while the dialog was open", nullptr, true, false, 1,
       "Cancele a NFC-e antes de trocar a forma de pagamento."},
      {"finished while the dialog was open", nullptr, false, true, 1,
       "O pedido #101 mudou e a troca não vale mais"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new id for each case, o1 to o4, keeps the orders and documents of earlier cases out of the
    // way.
    const std::string id = "o" + std::to_string(++n);
    ports_.toasts->toasts.clear();
    OrderModel order = discountedCashDelivery(id, "101");
    store({order});
    auto fiscal = [&](const char* status) {
      FiscalDocumentModel document;
      document.id = "nf-" + id;
      document.orderId = id;
      document.storeId = "store-1";
      document.statusCurrent = status;
      container_.read(fiscalDocumentRepositoryProvider)->apply(document);
    };
    if (c.nfceBefore != nullptr) {
      fiscal(c.nfceBefore);
    }
    int dialogs = 0;
    prompts_.choosePayment = [&](UiContextRef, OrderModel) {
      ++dialogs;
      if (c.nfceDuringDialog) {
        // A pending document locks the payment just as an issued one does.
        fiscal("pending");
      }
      if (c.finishedDuringDialog) {
        // The stored order changes behind the dialog, so it has to be checked again after the
        // answer; without that the switch would be saved over a finished order.
        OrderModel finished = stored(id)->copy();
        finished.statusCurrent = "finished";
        store({finished});
      }
      return ready(std::optional<PaymentModel>(cardMethod()));
    };
    quick(*stored(id), OrderQuickAction::switchPayment);
    EXPECT_EQ(dialogs, c.dialogs) << c.name;
    if (c.warning != nullptr) {
      EXPECT_EQ(ports_.toasts->toasts, (std::vector<Toast>{{"warning", c.warning}})) << c.name;
      EXPECT_EQ(stored(id)->payments->front().paymentId, std::optional<std::string>("pm-cash"))
          << c.name;
    } else {
      EXPECT_EQ(stored(id)->payments->front().paymentId, std::optional<std::string>("pm-card"))
          << c.name;
    }
  }
}

TEST(SwitchPaymentRulesTest, OffersActiveUnusedCounterMethodsAndShowsBothTotals) {
  OrderModel order = discountedCashDelivery("o1", "101");
  PaymentModel cash = cardMethod();
  // The order is already paid with this method, so it is not offered as an alternative.
  cash.id = "pm-cash";
  PaymentModel inactive = cardMethod();
  inactive.id = "pm-off";
  inactive.isActive = false;
  PaymentModel onlineOnly = cardMethod();
  onlineOnly.id = "pm-online";
  // The variant comes from its own cardMethod call, so editing its availability leaves the others
  // as they were.
  onlineOnly.availabilities.front().online = true;
  PaymentModel closedCounter = cardMethod();
  closedCounter.id = "pm-closed";
  closedCounter.availabilities.front().isActive = false;
  PaymentModel pix = cardMethod();
  pix.id = "pm-pix";
  const std::vector<PaymentModel> others = switchPaymentOtherMethods(
      order, {cash, inactive, cardMethod(), onlineOnly, closedCounter, pix});
  std::vector<std::string> ids;
  for (const PaymentModel& m : others) {
    ids.push_back(m.id);
  }
  // Card and pix are left, in the order they were passed in.
  EXPECT_EQ(ids, (std::vector<std::string>{"pm-card", "pm-pix"}));
  EXPECT_TRUE(switchPaymentOtherMethods(order, {cash, inactive}).empty());

  // Without a new total the line shows the old one alone.
  EXPECT_EQ(switchPaymentTotalLine(4500, std::nullopt), "Era " + CurrencyUtils::format(4500));
  EXPECT_EQ(switchPaymentTotalLine(4500, 5000),
            "Era " + CurrencyUtils::format(4500) + " → Novo total " + CurrencyUtils::format(5000));
}

}  // namespace
}  // namespace order_quick_action_handler_test
}  // namespace pdv
