#include "pdv/board/order_quick_action_handler.h"

#include <gtest/gtest.h>

#include "pdv/board/board_order_actions.h"
#include "pdv/board/route_selection.h"
#include "pdv/order/open_orders_notifier.h"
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
  order.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("processing", test::kWorkflowNow - std::chrono::minutes(5))};
  return order;
}

class OrderQuickActionHandlerTest : public test::OrderStoreFixture {
 protected:
  void quick(const OrderModel& order, OrderQuickAction action) {
    OpenOrderCallback open = [this](const OrderModel& o) { opened_.push_back(o.id); };
    OpenCashier opener = [](UiContextRef) { return ready(std::optional<CashierModel>()); };
    run(OrderQuickActionHandler::run(screen_, container_, action, open, order, opener));
  }
  std::vector<std::string> opened_;
};

TEST_F(OrderQuickActionHandlerTest, ReadyAndDispatchAppendTheStatusSaveAndReport) {
  store({preparingDelivery("o1", "101")});
  quick(*stored("o1"), OrderQuickAction::ready);
  EXPECT_EQ(stored("o1")->statusCurrent, "ready");
  EXPECT_EQ(stored("o1")->statusHistory->back().userName, "Ana");
  EXPECT_EQ(queuedOrderIds(), std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.orderStatus->notified.back(),
            std::make_pair(std::string("o1"), std::string("ready")));

  quick(*stored("o1"), OrderQuickAction::dispatch);
  EXPECT_EQ(stored("o1")->statusCurrent, "delivery");
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"success", "Pedido #101 movido para pronto!"},
                                {"success", "Pedido #101 movido para entrega!"}}));
}

TEST_F(OrderQuickActionHandlerTest, ACardDecidedOnAStaleOrderChangesNothing) {
  const OrderModel onCard = preparingDelivery("o1", "101");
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
  auto gate = std::make_shared<Completer<bool>>();
  std::function<Task<bool>()> hold = [gate] { return gate->task(); };
  Task<std::optional<bool>> held = lock.run("o2", hold);
  quick(*stored("o2"), OrderQuickAction::finish);
  EXPECT_EQ(stored("o2")->statusCurrent, "delivery");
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
  BoardOrderActions::openOrder(container_, *stored("o1"));
  EXPECT_EQ(container_.read(routeSelectionProvider).orderIds, std::vector<std::string>{"o1"});
  EXPECT_EQ(ports_.navigation->locations.size(), 1U);
  run(BoardOrderActions::quickAction(screen_, container_, *stored("o1"), OrderQuickAction::ready));
  EXPECT_EQ(stored("o1")->statusCurrent, "processing");

  BoardOrderActions::openNewOrder(container_);
  ASSERT_EQ(ports_.navigation->locations.size(), 2U);
  EXPECT_EQ(ports_.navigation->locations.back().rfind("/orders/new/", 0), 0U);
}

}  // namespace
}  // namespace order_quick_action_handler_test
}  // namespace pdv
