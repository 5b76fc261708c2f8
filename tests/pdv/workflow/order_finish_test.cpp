/*
 * Runs the finishing of an order from start to end and checks what each outcome leaves behind. The
 * tests put an order in a tab, script the fake ports, and let finish() wait for the handler's
 * task. They then read toasts, queue, dialogs and stored orders. A refused finish must leave the
 * queue empty and the tab usable, while a successful one has a fixed set of side effects. The
 * scripted answers and recorded calls build up within a test, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_submission_handler.h"
#include "tests/pdv/workflow/workflow_harness.h"

namespace pdv {
namespace order_finish_test {
namespace {

OrderPayment pix(std::int64_t cents, bool invoice = false) {
  OrderPayment p;
  p.id = "payment-1";
  p.paymentId = "pay-pix";
  p.paymentKind = "pix";
  p.amountRequestCents = cents;
  p.issueInvoice = invoice;
  return p;
}

CashierModel openRegister() {
  CashierModel c;
  c.id = "cashier-1";
  c.storeId = "store-1";
  c.userId = "user-1";
  return c;
}

class OrderFinishTest : public test::WorkflowHarness {
 protected:
  // Blocks until the handler's task has ended, so side effects can be checked right after the
  // call. Without an explicit flow, a finish that needs a cash register gets none.
  bool finish(const std::string& tab, OpenCashier open = noCashier()) {
    return await(OrderSubmissionHandler::finishOrder(screen(tab), container_, std::move(open)));
  }
  static OpenCashier noCashier() {
    return [](UiContextRef) { return ready(std::optional<CashierModel>()); };
  }
};

TEST_F(OrderFinishTest, UnpaidOrderIsNotFinished) {
  setStore(false);
  const std::string tab = openNewOrder();
  // The order from openNewOrder totals 1500 cents. At 1498 the gap is one cent beyond what is
  // tolerated.
  draft(tab).setPayments({pix(1498)});  // 2 cents short

  EXPECT_FALSE(finish(tab));
  EXPECT_EQ(toasts(), std::vector<std::string>{"Pagamento incompleto"});
  EXPECT_TRUE(queue_->items.empty());
  // The refusal must also release the tab's lock, or the operator could not try again after adding
  // the payment.
  EXPECT_FALSE(container_.read(orderActionLockProvider.notifier()).isBusy(tab));
}

TEST_F(OrderFinishTest, NewPaidOrderIsNumberedBookedAnnouncedEmittedPrintedAndClosed) {
  setStore(false);
  ports_.cashRegister->enabled = true;
  // The port already reports an open register, so this finish succeeds although the default flow
  // passed by finish() opens nothing.
  ports_.cashRegister->open = openRegister();
  ports_.fiscal->enabled = true;
  const std::string tab = openNewOrder("/counter");
  draft(tab).setPayments({pix(1499, true)});  // 1 cent short counts as paid

  ASSERT_TRUE(finish(tab));

  auto all = orders()->getByStore("store-1");
  ASSERT_EQ(all.size(), 1u);
  const OrderModel& order = *all.front();
  EXPECT_EQ(order.statusCurrent, "finished");
  ASSERT_TRUE(order.statusHistory);
  // A new order finished in one go still records both steps, pending first and then finished.
  ASSERT_EQ(order.statusHistory->size(), 2u);
  EXPECT_EQ(order.statusHistory->at(0).status, "pending");
  EXPECT_EQ(order.statusHistory->at(1).status, "finished");
  EXPECT_EQ(queue_->itemsOf(ResourceType::cashierMovements).size(), 1u)
      << "the payment is booked on the open cash register";
  EXPECT_EQ(ports_.cashRegister->loads.at(0),
            std::make_pair(std::string("store-1"), std::string("user-1")));
  EXPECT_EQ(ports_.orderStatus->notified.at(0), std::make_pair(order.id, std::string("finished")));
  // The control number is read back from the stored order, because the tab had no number to
  // compare with beforehand.
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"Pedido #" + order.control + " finalizado com sucesso!"});
  // The comparison covers order as well as content: the invoice is emitted before the receipt is
  // printed, and nothing else opens a dialog.
  EXPECT_EQ(ports_.dialogs->calls,
            (std::vector<std::string>{"emit:" + order.id, "print:" + order.id}));
  // The tab was opened from "/counter", and a successful finish goes back there.
  EXPECT_EQ(ports_.navigation->locations, std::vector<std::string>{"/counter"});
}

TEST_F(OrderFinishTest, NoOpenCashRegisterAndNoneOpenedFinishesNothing) {
  setStore(false);
  ports_.cashRegister->enabled = true;
  const std::string tab = openNewOrder();
  // Paid in full, so the missing register is the one reason left for the refusal.
  draft(tab).setPayments({pix(1500)});
  int asked = 0;
  OpenCashier open = [&asked](UiContextRef) {
    ++asked;
    return ready(std::optional<CashierModel>());
  };

  EXPECT_FALSE(finish(tab, open));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"É necessário abrir o caixa para finalizar o pedido"});
  EXPECT_TRUE(queue_->items.empty());

  // The cash register the caller's flow opens is the one booked.
  OpenCashier opens = [](UiContextRef) { return ready(std::optional(openRegister())); };
  // Calling the resolver directly shows which register was chosen without finishing the order. The
  // id is the one openRegister() returns.
  const CashierResolution resolved =
      await(OrderSubmissionHandler::resolveCashierForFinish(screen(tab), container_, opens));
  EXPECT_EQ(resolved, (CashierResolution{"cashier-1", true}));
}

TEST_F(OrderFinishTest, ACourierStopNotMarkedYetAsksFirst) {
  setStore(false);
  OrderModel stored;
  stored.id = "order-5";
  stored.storeId = "store-1";
  stored.control = "88";
  stored.type = "delivery";
  stored.items = {test::line("p1", 1500, 1)};
  stored.totalPriceCents = 1500;
  // The payment covers the total, so the refusal below comes from the courier question and not
  // from the payment check.
  stored.payments = std::vector<OrderPayment>{pix(1500)};
  container_.read(openOrdersProvider.notifier()).openExistingTab(stored);

  CourierRoute route;
  route.id = "route-1";
  // The padding must be trimmed: the expected question says "O Joca ainda".
  route.courierName = "  Joca  ";
  route.status = CourierRouteStatus::active;
  CourierRouteStop stop;
  stop.orderId = "order-5";
  stop.status = CourierStopStatus::pending;
  route.stops = {stop};
  ports_.couriers->state = CourierBoardState{}.copyWith({.routes = CourierRoutesById({route})});
  ports_.dialogs->confirmAnswers = {false};

  EXPECT_FALSE(finish("order-5"));
  ASSERT_EQ(ports_.dialogs->confirms.size(), 1u);
  EXPECT_EQ(ports_.dialogs->confirms.at(0),
            (ConfirmRequest{"Entrega não marcada",
                            "O Joca ainda não marcou a entrega do #88. Finalizar mesmo assim?",
                            "Finalizar"}));
  EXPECT_TRUE(queue_->items.empty());

  route.courierName = " ";
  // The board holds its own copy of the route, so changing the local one has no effect until the
  // state is rebuilt.
  ports_.couriers->state = CourierBoardState{}.copyWith({.routes = CourierRoutesById({route})});
  ports_.dialogs->confirmAnswers = {true};
  // The same tab finishes on the second try, so declining the question neither closed it nor lost
  // its payments.
  ASSERT_TRUE(finish("order-5"));
  EXPECT_EQ(ports_.dialogs->confirms.at(1).message,
            "O motoboy ainda não marcou a entrega do #88. Finalizar mesmo assim?");
  EXPECT_EQ(orders()->getById("order-5")->statusCurrent, "finished");
}

}  // namespace
}  // namespace order_finish_test
}  // namespace pdv
