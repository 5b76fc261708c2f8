/*
 * Runs the finishing of a board of delivered orders against the fixture's store, queue and fake
 * ports. A test stores the orders, sets the ports and the dialog's answers, calls finish(), then
 * reads back the stored orders, toasts, queued items and dialog calls. The notes dialog comes
 * before any order is saved, and emissions follow the finishing. The fakes keep their records for
 * a whole test, so where finish() is called twice the later checks see both runs.
 */
#include "pdv/workflow/delivered_batch_finisher.h"

#include <gtest/gtest.h>

#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_validation.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"

namespace pdv {
namespace delivered_batch_finisher_test {
namespace {

using namespace std::chrono_literals;
using pdv::testing::Toast;
using test::deliveredOrder;
using test::kWorkflowNow;

// The store and user are the same pair that the cash register port is asked for in the booking
// test.
CashierModel openCashier(const std::string& id) {
  CashierModel cashier;
  cashier.id = id;
  cashier.storeId = "store-1";
  cashier.userId = "user-1";
  return cashier;
}

class DeliveredBatchFinisherTest : public test::OrderStoreFixture {
 protected:
  // Returns the number of orders finished. The opener is a local that run() outlives by driving
  // the task to its end before returning, and it hands out whatever openedCashier_ holds at the
  // time of the call.
  int finish(std::vector<OrderModel> board) {
    OpenCashier opener = [this](UiContextRef) {
      ++openerCalls_;
      return ready(openedCashier_);
    };
    return run(DeliveredBatchFinisher::finishDeliveredBatch(screen_, container_, std::move(board),
                                                            opener));
  }
  // Goes through the preferences service in the container, so it has to be called before finish()
  // to have an effect.
  void confirmBeforeFinish(bool on) {
    container_.read(preferencesServiceProvider)->saveConfirmBeforeFinish(on);
  }
  // Needs an order with its payments set and at least one entry; front() of an empty list would be
  // undefined.
  void invoiceOn(OrderModel& order) { order.payments->front().issueInvoice = true; }

  // Counts how often the batch asks the operator to open a cash register.
  int openerCalls_ = 0;
  // Unset means that the operator was asked and opened none.
  std::optional<CashierModel> openedCashier_;
};

TEST(DeliveredBatchSummaryTest, TheSummaryCountsFinishedOrdersAndListsTheOthers) {
  struct Case {
    int finished;
    std::vector<std::string> attention;
    DeliveredBatchSummary expected;
  };
  // Only 1 takes the singular, so 0 reads "0 pedidos finalizados". The verb of the second part
  // follows its own count: "1 precisa" but "2 precisam". An empty attention list gives a success
  // even when nothing was finished.
  const Case cases[] = {
      {1, {}, {"success", "1 pedido finalizado"}},
      {3, {}, {"success", "3 pedidos finalizados"}},
      {0, {}, {"success", "0 pedidos finalizados"}},
      {0,
       {"#1001 (Pagamento incompleto)"},
       {"warning", "0 pedidos finalizados · 1 precisa de atenção: #1001 (Pagamento incompleto)"}},
      {1,
       {"#1002 (aberto em outra ação)", "#1003: não foi possível finalizar"},
       {"warning",
        "1 pedido finalizado · 2 precisam de atenção: #1002 (aberto em outra ação), "
        "#1003: não foi possível finalizar"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeliveredBatchFinisher::summary(c.finished, c.attention), c.expected)
        << c.expected.text;
  }
}

TEST_F(DeliveredBatchFinisherTest, OnlyDeliveredOrdersThatArePaidWithinOneCentAreFinished) {
  // An order in another status is passed over silently: it is neither finished nor listed in the
  // toast. Of the six orders two are finished, three are reported and this one is left out.
  OrderModel preparing = deliveredOrder("ord-0", "1000");
  preparing.statusCurrent = "processing";
  const std::vector<OrderModel> board{
      preparing,
      deliveredOrder("ord-1", "1001", 5000, 5000),  // paid
      deliveredOrder("ord-2", "1002", 5000, 4999),  // 1 cent short: paid
      deliveredOrder("ord-3", "1003", 5000, 4998),  // 2 cents short: not paid
      deliveredOrder("ord-4", "1004", 5000, 0),     // no payment
      deliveredOrder("ord-5", "1005", 5000, 5002),  // overpaid
  };
  store(board);

  EXPECT_EQ(finish(board), 2);
  EXPECT_EQ(stored("ord-1")->statusCurrent, "finished");
  EXPECT_EQ(stored("ord-2")->statusCurrent, "finished");
  for (const char* left : {"ord-0", "ord-3", "ord-4", "ord-5"}) {
    EXPECT_NE(stored(left)->statusCurrent, "finished") << left;
  }
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"warning",
                                 "2 pedidos finalizados · 3 precisam de atenção: "
                                 "#1003 (Pagamento incompleto), #1004 (Pagamento incompleto), "
                                 "#1005 (Valor pago excede o total do pedido)"}}));
  // The finish adds a history entry with the fixture's fixed time and operator, so the last entry
  // is the one to look at.
  const StatusHistory& entry = stored("ord-1")->statusHistory->back();
  EXPECT_EQ(entry.status, "finished");
  EXPECT_EQ(entry.createdAt, kWorkflowNow);
  EXPECT_EQ(entry.userName, "Ana");
  EXPECT_EQ(ports_.orderStatus->notified, (std::vector<std::pair<std::string, std::string>>{
                                              {"ord-1", "finished"}, {"ord-2", "finished"}}));
  EXPECT_EQ(queuedOrderIds(), (std::vector<std::string>{"ord-1", "ord-2"}));
  EXPECT_TRUE(ports_.dialogs->calls.empty()) << "nothing eligible and no confirmation asked";
}

TEST_F(DeliveredBatchFinisherTest, OverpaymentPassesTheEditorsSaveButNotAFinish) {
  // The same 2 cents too much give no issue when checked as for a save but one when checked as for
  // a finish, so the editor can store an order that the batch then reports.
  const OrderModel overpaid = deliveredOrder("ord-1", "1001", 5000, 5002);
  EXPECT_EQ(OrderValidation::firstIssue(overpaid, false, true), std::nullopt);
  EXPECT_EQ(OrderValidation::firstIssue(overpaid, true), "Valor pago excede o total do pedido");
  // 1 cent over is no mismatch.
  EXPECT_EQ(OrderValidation::firstIssue(deliveredOrder("ord-2", "1002", 5000, 5001), true),
            std::nullopt);
}

TEST_F(DeliveredBatchFinisherTest, AnUnpaidOrderAloneIsReportedWithoutAsking) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001", 5000, 1000)};
  store(board);
  // The register is switched on but none is open, so a batch that looked for one would leave an
  // entry in loads.
  ports_.cashRegister->enabled = true;
  EXPECT_EQ(finish(board), 0);
  EXPECT_EQ(ports_.toasts->toasts,
            (std::vector<Toast>{{"warning",
                                 "0 pedidos finalizados · 1 precisa de atenção: "
                                 "#1001 (Pagamento incompleto)"}}));
  EXPECT_TRUE(ports_.cashRegister->loads.empty()) << "no cash register needed for nothing";
  EXPECT_TRUE(ports_.dialogs->calls.empty());
}

TEST_F(DeliveredBatchFinisherTest, TheBoardsCopyIsReadAgainFromTheStore) {
  OrderModel stale = deliveredOrder("ord-1", "1001");
  // Same id, different status: the store's version decides, so the board's stale "delivery" does
  // not lead to a second finish.
  OrderModel elsewhere = stale.copy();
  elsewhere.statusCurrent = "finished";  // finished on another terminal
  store({elsewhere});
  // The order falls out before any check, which leaves nothing finished and nothing to report,
  // hence no toast at all.
  EXPECT_EQ(finish({stale}), 0);
  EXPECT_TRUE(ports_.toasts->toasts.empty());
  EXPECT_TRUE(queue_->items.empty());

  // An order the store does not have is taken as given.
  EXPECT_EQ(finish({deliveredOrder("ord-2", "1002")}), 1);
  EXPECT_EQ(stored("ord-2")->statusCurrent, "finished");
}

TEST_F(DeliveredBatchFinisherTest, FinishedOrdersAreBookedOnTheOperatorsCashRegister) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001")};
  store(board);
  ports_.cashRegister->enabled = true;
  // With a register already open the batch uses it, which is why the opener must not be called
  // below.
  ports_.cashRegister->open = openCashier("cash-7");
  EXPECT_EQ(finish(board), 1);
  EXPECT_EQ(ports_.cashRegister->loads,
            (std::vector<std::pair<std::string, std::string>>{{"store-1", "user-1"}}));
  // Finishing a paid order also queues a cashier movement, and that record carries the id of the
  // register it is booked on.
  const auto movements = queue_->itemsOf(ResourceType::cashierMovements);
  ASSERT_EQ(movements.size(), 1u);
  EXPECT_EQ(movements[0].record.at("cashier_id"), "cash-7");
  EXPECT_EQ(openerCalls_, 0);
}

TEST_F(DeliveredBatchFinisherTest, WithoutACashRegisterNothingIsFinished) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001")};
  store(board);
  // Switched on with none open: the batch asks the opener once, gets nothing and stops before
  // touching the order.
  ports_.cashRegister->enabled = true;
  EXPECT_EQ(finish(board), 0);
  EXPECT_EQ(openerCalls_, 1);
  EXPECT_EQ(ports_.toasts->messages(),
            std::vector<std::string>{"É necessário abrir o caixa para finalizar o pedido"});
  EXPECT_EQ(stored("ord-1")->statusCurrent, "delivery");

  // The same order can be finished on a second try, as the first one changed nothing. The movement
  // at index 0 belongs to this run because the first queued none.
  openedCashier_ = openCashier("cash-new");
  EXPECT_EQ(finish(board), 1);
  EXPECT_EQ(queue_->itemsOf(ResourceType::cashierMovements).at(0).record.at("cashier_id"),
            "cash-new");
}

TEST_F(DeliveredBatchFinisherTest, AnOrderBusyInAnotherActionIsSkippedAndReported) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001"),
                                      deliveredOrder("ord-2", "1002")};
  store(board);
  OrderActionLock& lock = container_.read(orderActionLockProvider.notifier());
  // Stays incomplete during the finish, so the action on "ord-2" keeps its lock for as long as the
  // test wants.
  Completer<int> editorSave;
  std::function<Task<int>()> held = [&editorSave] { return editorSave.task(); };
  // The lock is taken as soon as the task is created, before anything waits for it; the finish
  // below already finds the order busy.
  Task<std::optional<int>> editing = lock.run("ord-2", held);

  EXPECT_EQ(finish(board), 1);
  EXPECT_EQ(ports_.toasts->messages(),
            std::vector<std::string>{
                "1 pedido finalizado · 1 precisa de atenção: #1002 (aberto em outra ação)"});
  EXPECT_EQ(stored("ord-2")->statusCurrent, "delivery");
  // Lets the held action end and drives it to completion while the locals it refers to are still
  // alive.
  editorSave.complete(1);
  run(std::move(editing));
}

TEST_F(DeliveredBatchFinisherTest, AFailedSaveIsLoggedAndTheOthersGoOn) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001"),
                                      deliveredOrder("ord-2", "1002")};
  store(board);
  // Refuses just the one record, which makes the save of "ord-1" fail while "ord-2" goes through
  // the same queue.
  queue_->refuseWhen = [](ResourceType, const boost::json::object& record) {
    return record.at("id") == "ord-1";
  };
  EXPECT_EQ(finish(board), 1);
  // A failed save is worded with a colon, unlike the reasons in parentheses for busy or unpaid
  // orders.
  EXPECT_EQ(ports_.toasts->messages(),
            std::vector<std::string>{
                "1 pedido finalizado · 1 precisa de atenção: #1001: não foi possível finalizar"});
  EXPECT_EQ(stored("ord-1")->statusCurrent, "delivery") << "nothing committed without the queue";
  EXPECT_EQ(stored("ord-2")->statusCurrent, "finished");
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Batch finish of a delivered order failed"));
}

TEST_F(DeliveredBatchFinisherTest, ConfirmModeStartsUntickedAndEmitsForcedForTheChosen) {
  std::vector<OrderModel> board{deliveredOrder("ord-1", "1001"), deliveredOrder("ord-2", "1002"),
                                deliveredOrder("ord-3", "1003")};
  // Only the first two orders ask for an invoice, so "ord-3" is finished without appearing in the
  // dialog.
  invoiceOn(board[0]);
  invoiceOn(board[1]);
  store(board);
  ports_.fiscal->enabled = true;
  ports_.fiscal->mode = FiscalEmissionMode::confirm;
  // The answer picks the notes to emit, not the orders to finish: all three are finished, and only
  // "ord-2" gets an emission.
  ports_.dialogs->notesAnswers.push_back(std::set<std::string>{"ord-2"});

  EXPECT_EQ(finish(board), 3);
  ASSERT_EQ(ports_.dialogs->notesDialogs.size(), 1u);
  EXPECT_EQ(ports_.dialogs->notesDialogs[0].first, FiscalEmissionMode::confirm);
  EXPECT_EQ(ports_.dialogs->notesDialogs[0].second, (std::set<std::string>{"ord-1", "ord-2"}));
  EXPECT_EQ(ports_.dialogs->calls, (std::vector<std::string>{"notes", "emit:ord-2"}));
  // The operator has already chosen in the dialog, so the emission runs as forced instead of in
  // confirm mode.
  EXPECT_EQ(ports_.dialogs->emissionModes,
            std::vector<FiscalEmissionMode>{FiscalEmissionMode::forced});
}

TEST_F(DeliveredBatchFinisherTest, AutomaticModeEmitsInTheStoredModeAndAnExistingNoteCounts) {
  std::vector<OrderModel> board{deliveredOrder("ord-1", "1001"), deliveredOrder("ord-2", "1002")};
  invoiceOn(board[0]);
  store(board);
  FiscalDocumentModel refused;
  // "ord-2" does not ask for an invoice, but its rejected document is enough to have it offered in
  // the dialog beside "ord-1".
  refused.orderId = "ord-2";
  refused.statusCurrent = "rejected";
  ports_.fiscal->refusals["ord-2"] = refused;
  ports_.fiscal->enabled = true;
  ports_.fiscal->mode = FiscalEmissionMode::automatic;
  ports_.dialogs->notesAnswers.push_back(std::set<std::string>{"ord-1"});  // ord-2 unticked

  EXPECT_EQ(finish(board), 2);
  EXPECT_EQ(ports_.dialogs->notesDialogs.at(0).second, (std::set<std::string>{"ord-1", "ord-2"}));
  EXPECT_EQ(ports_.dialogs->calls, (std::vector<std::string>{"notes", "emit:ord-1"}));
  // Unlike confirm mode, automatic mode is handed on to the emission unchanged.
  EXPECT_EQ(ports_.dialogs->emissionModes,
            std::vector<FiscalEmissionMode>{FiscalEmissionMode::automatic});
}

TEST_F(DeliveredBatchFinisherTest, CancellingTheNotesDialogFinishesNothing) {
  std::vector<OrderModel> board{deliveredOrder("ord-1", "1001")};
  invoiceOn(board[0]);
  store(board);
  ports_.fiscal->enabled = true;
  // An empty optional is a cancelled dialog. It ends the whole batch without a toast, so no order
  // is saved and nothing is queued.
  ports_.dialogs->notesAnswers.push_back(std::nullopt);
  EXPECT_EQ(finish(board), 0);
  EXPECT_EQ(stored("ord-1")->statusCurrent, "delivery");
  EXPECT_TRUE(queue_->items.empty());
  EXPECT_TRUE(ports_.toasts->toasts.empty());
}

TEST_F(DeliveredBatchFinisherTest, ConfirmBeforeFinishingAsksEvenWithoutNotes) {
  const std::vector<OrderModel> board{deliveredOrder("ord-1", "1001")};
  store(board);
  ports_.fiscal->enabled = true;  // enabled, but nothing asks for a note
  // This preference alone brings up the dialog, with an empty set of orders since none asks for a
  // note.
  confirmBeforeFinish(true);
  ports_.dialogs->notesAnswers.push_back(std::nullopt);
  EXPECT_EQ(finish(board), 0);
  ASSERT_EQ(ports_.dialogs->notesDialogs.size(), 1u);
  EXPECT_EQ(ports_.dialogs->notesDialogs[0].first, FiscalEmissionMode::confirm);
  EXPECT_TRUE(ports_.dialogs->notesDialogs[0].second.empty());

  // The queued cancel was used up by the first run; with no answer left the fake dialog confirms.
  EXPECT_EQ(finish(board), 1) << "confirmed this time";
  EXPECT_EQ(ports_.dialogs->calls, (std::vector<std::string>{"notes", "notes"}));
}

TEST_F(DeliveredBatchFinisherTest, LeavingTheScreenStopsBeforeFinishingAndBetweenEmissions) {
  std::vector<OrderModel> board{deliveredOrder("ord-1", "1001"), deliveredOrder("ord-2", "1002")};
  invoiceOn(board[0]);
  invoiceOn(board[1]);
  store(board);
  ports_.fiscal->enabled = true;
  ports_.fiscal->mode = FiscalEmissionMode::automatic;

  // Hides the screen while the dialog is up. Although the dialog is not cancelled, the batch sees
  // that the screen is gone and saves nothing.
  ports_.dialogs->onCall = [this](const std::string& call) {
    if (call == "notes") {
      screen_->shown = false;
    }
  };
  EXPECT_EQ(finish(board), 0);
  EXPECT_TRUE(queue_->items.empty());

  screen_->shown = true;
  // Now the screen goes away during the first emission. Both orders still count as finished, but
  // the note of "ord-2" is not emitted.
  ports_.dialogs->onCall = [this](const std::string& call) {
    if (call.starts_with("emit:")) {
      screen_->shown = false;
    }
  };
  EXPECT_EQ(finish(board), 2);
  // The first "notes" is from the abandoned run; the second run adds its own and a single
  // emission.
  EXPECT_EQ(ports_.dialogs->calls, (std::vector<std::string>{"notes", "notes", "emit:ord-1"}));
}

}  // namespace
}  // namespace delivered_batch_finisher_test
}  // namespace pdv
