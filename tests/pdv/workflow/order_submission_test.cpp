/*
 * Drives OrderSubmissionHandler through submitting, allocating a control number and moving an
 * order to a new status, then checks what was stored, queued, shown, printed and navigated to. A
 * typical test sets the store's sequence switch, opens a tab, changes its draft and awaits the
 * handler; the harness's repository, queue and ports hold the results. connect() has to come
 * before the submit when a server number is expected, because an unconnected terminal mints its
 * own. Toasts, dialog calls and queue items add up within a test, so tests with several submits
 * clear them, read the last entry or compare counts.
 */
#include <gtest/gtest.h>

#include "pdv/order/scheduling_rules.h"
#include "pdv/workflow/order_submission_handler.h"
#include "tests/pdv/workflow/workflow_harness.h"

namespace pdv {
namespace order_submission_test {
namespace {

using test::pumpPending;
using test::pumpUntil;
using test::runToCompletion;

using namespace std::chrono_literals;

// Adds submit and lookup helpers to the harness; the lookups report a failure and carry on, so a
// test still shows its later mismatches.
class OrderSubmissionTest : public test::WorkflowHarness {
 protected:
  // Blocks until the whole submission has finished. False covers both a refusal before saving and
  // a save that failed, so tests tell the two apart by the toast and the state of the draft.
  bool submit(const std::string& tab) {
    return await(OrderSubmissionHandler::submitOrder(screen(tab), container_));
  }
  // A missing order is recorded as a failure and replaced by an empty model, which keeps the
  // caller's field comparisons from dereferencing null.
  OrderModel stored(const std::string& id) {
    auto order = orders()->getById(id);
    EXPECT_TRUE(order) << "order " << id << " is not stored";
    return order ? *order : OrderModel{};
  }
  // Also checks that store-1 holds exactly one order, so calling it after a second submit proves
  // that no duplicate was made. EXPECT_EQ does not stop the test, hence the empty check before
  // front().
  std::string onlyStoredId() {
    auto all = orders()->getByStore("store-1");
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? std::string() : all.front()->id;
  }
};

TEST_F(OrderSubmissionTest, NewOrderOnlineTakesTheServerNumberPrintsClosesAndReturns) {
  // Asserted, since without a connection the number would be provisional and the checks for 731
  // would fail for the wrong reason.
  ASSERT_TRUE(connect());
  setStore(true);
  calls_->setNextControl("store-1", 731);
  const std::string tab = openNewOrder("/orders");

  ASSERT_TRUE(submit(tab));

  const OrderModel order = stored(onlyStoredId());
  EXPECT_EQ(order.control, "731");
  EXPECT_EQ(order.statusCurrent, "pending");
  // The history is optional; the assertion stops the test before the dereference on the next line.
  ASSERT_TRUE(order.statusHistory);
  EXPECT_EQ(order.statusHistory->size(), 1u);
  EXPECT_EQ(order.tenantId, "tenant-1");
  EXPECT_EQ(queue_->itemsOf(ResourceType::orders).size(), 1u);
  // The first call the server receives must be the request for a number, and it names the store
  // whose sequence is to advance.
  EXPECT_EQ(server_->rpcCalls().at(0).frame.at("storeId"), "store-1");
  EXPECT_EQ(toasts(), std::vector<std::string>{"Pedido #731 criado com sucesso!"});
  EXPECT_EQ(ports_.dialogs->calls, std::vector<std::string>{"print:" + order.id});
  // An empty set of item ids means no restriction to certain lines, unlike an edit, which names
  // the added ones.
  EXPECT_TRUE(ports_.dialogs->printedItemIds.at(0).empty()) << "the whole order";
  EXPECT_EQ(ports_.navigation->locations, std::vector<std::string>{"/orders"});
  EXPECT_TRUE(container_.read(openOrdersProvider).tabs.empty());
}

// connect() is left out on purpose: the sequence is on, yet the handler must not even try the
// server.
TEST_F(OrderSubmissionTest, OfflineStoreWithTheSequenceGetsAProvisionalNumberAndIsTold) {
  setStore(true);
  const std::string tab = openNewOrder();

  ASSERT_TRUE(submit(tab));

  const OrderModel order = stored(onlyStoredId());
  // std::stoi throws on text that does not start with a number, so this also checks the form of
  // the control before its range of 1000 to 9999.
  const int control = std::stoi(order.control);
  EXPECT_GE(control, 1000);
  EXPECT_LE(control, 9999);
  // The order counts: the operator reads the warning about the provisional number before the
  // success message that repeats it.
  EXPECT_EQ(toasts(),
            (std::vector<std::string>{"Sem conexão: senha provisória #" + order.control,
                                      "Pedido #" + order.control + " criado com sucesso!"}));
  EXPECT_EQ(ports_.toasts->toasts.at(0).kind, "warning");
  EXPECT_EQ(rpcCount("next-control"), 0u);
  EXPECT_TRUE(
      logs_.contains(spdlog::level::info, "Offline: minting a local control for store store-1"));
}

TEST_F(OrderSubmissionTest, ControlNumberSources) {
  ASSERT_TRUE(connect());
  // One row per source of the number. Apart from a proper text answer, each reply with the
  // sequence on must end in a local number and a warning; with the sequence off or no store, the
  // local number is the normal case and no toast appears.
  struct Case {
    const char* name;
    std::optional<bool> sequence;            // none: no active store
    std::optional<standin::RpcReply> reply;  // none: the stand-in's sequence
    bool fromServer;
    bool provisionalToast;
  };
  const std::vector<Case> cases{
      {"sequence on, server answers", true, std::nullopt, true, false},
      {"sequence on, server error", true, standin::RpcReply::error("seq_down", "Sequência fora"),
       false, true},
      {"sequence on, number instead of text", true,
       standin::RpcReply::result(boost::json::object{{"control", 12}}), false, true},
      {"sequence on, empty text", true,
       standin::RpcReply::result(boost::json::object{{"control", ""}}), false, true},
      {"sequence on, no answer within 5 s", true,
       standin::RpcReply::result(boost::json::object{{"control", "9"}}).after(5100ms), false, true},
      {"sequence off", false, std::nullopt, false, false},
      {"no active store", std::nullopt, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls_ = standin::OrderWorkflowCalls::install(*server_);
    calls_->setNextControl("store-1", 55);
    if (c.reply) {
      standin::RpcReply reply = *c.reply;
      server_->handleRpc("next-control",
                         [reply](const standin::RpcCall&) { return std::optional(reply); });
    }
    if (c.sequence) {
      setStore(*c.sequence);
    } else {
      // An empty store is a case of its own: allocation still has to yield a number, without
      // asking the server.
      container_.read(test::testStore.notifier()).set(std::nullopt);
    }
    ports_.toasts->toasts.clear();
    // Calls from earlier rows stay in the count, so the row is judged by the difference.
    const std::size_t callsBefore = rpcCount("next-control");

    const ControlAllocation got =
        await(OrderSubmissionHandler::allocateControl(container_, "store-1"));

    EXPECT_EQ(got.fromServer, c.fromServer);
    if (c.fromServer) {
      EXPECT_EQ(got.control, "55");
    } else {
      EXPECT_GE(std::stoi(got.control), 1000);
      EXPECT_LE(std::stoi(got.control), 9999);
    }
    // A missing store counts as sequence off and expects 0 calls. Rows with a bad or late answer
    // expect exactly 1, so a failed request is not repeated.
    EXPECT_EQ(rpcCount("next-control") - callsBefore, c.sequence.value_or(false) ? 1u : 0u);
    EXPECT_EQ(toasts(),
              c.provisionalToast
                  ? std::vector<std::string>{"Sem conexão: senha provisória #" + got.control}
                  : std::vector<std::string>{});
  }
  // Looked up after the loop because the log covers all rows; the code and text come from the row
  // with the server error.
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "Sequence unavailable for store store-1 (seq_down: Sequência fora); "
                             "minting locally"));
}

TEST_F(OrderSubmissionTest, ScheduledNewOrderIsAnnouncedWithItsWindowAndNotPrinted) {
  setStore(false);
  const std::string tab = openNewOrder();
  SchedulingSlot slot;
  slot.start = ServerClock::now() + 24h;
  slot.end = slot.start + 30min;
  // With the start 24 h ahead, release falls 23.5 h from now. The order is therefore saved as
  // scheduled, and its printing waits for the release.
  slot.releaseAt = slot.start - 30min;
  draft(tab).setSchedule(slot, {"p1"});

  ASSERT_TRUE(submit(tab));

  const OrderModel order = stored(onlyStoredId());
  EXPECT_EQ(order.statusCurrent, "scheduled");
  const std::optional<std::string> window = formatScheduleWindow(order);
  ASSERT_TRUE(window);
  EXPECT_EQ(toasts(),
            std::vector<std::string>{"Pedido #" + order.control + " agendado para " + *window});
  EXPECT_TRUE(ports_.dialogs->calls.empty()) << "printed when released, not now";
}

TEST_F(OrderSubmissionTest, ScheduleThatNoLongerCoversTheCartStopsANewOrder) {
  setStore(false);
  const std::string tab = openNewOrder();
  SchedulingSlot slot;
  slot.start = ServerClock::now() + 24h;
  slot.end = slot.start + 30min;
  draft(tab).setSchedule(slot, {"p1"});
  // The slot was chosen for p1 alone. The added p2 is not among the products it covers, so the
  // submit must stop before anything reaches the queue.
  draft(tab).addCustomizedItem(test::line("p2", 500, 1));

  EXPECT_FALSE(submit(tab));

  EXPECT_EQ(toasts(),
            std::vector<std::string>{
                "O carrinho mudou depois da escolha do horário. Escolha o horário de novo."});
  EXPECT_TRUE(queue_->items.empty());
}

// The slot's load is the cart as saved; more of the same product than the
// slot could still take asks for a new slot instead of overbooking it.
TEST_F(OrderSubmissionTest, AScheduledLoadIsTheSavedCartAndNeverOverbooksTheSlot) {
  setStore(false);
  const std::string tab = openNewOrder();
  SchedulingSlot slot;
  slot.start = ServerClock::now() + 24h;
  slot.end = slot.start + 30min;
  slot.releaseAt = slot.start - 30min;
  // The limit is 3 and the slot is chosen with 1 item in the cart. Three increments make 4, which
  // is refused; one decrement makes 3, which just fits.
  slot.remainingItems = 3;
  const std::vector<std::string> products = cartProductIds(draft(tab).state().items);
  draft(tab).setSchedule(slot, products);
  ASSERT_EQ(draft(tab).state().scheduling->itemCount, 1);
  draft(tab).incrementQuantity(0);
  draft(tab).incrementQuantity(0);
  draft(tab).incrementQuantity(0);

  EXPECT_FALSE(submit(tab)) << "four items do not fit a slot that takes three";
  EXPECT_EQ(toasts().back(),
            "O carrinho mudou depois da escolha do horário. Escolha o horário de novo.");
  EXPECT_TRUE(queue_->items.empty());

  draft(tab).decrementQuantity(0);
  ASSERT_TRUE(submit(tab));
  // The count was 1 when the slot was chosen. Finding 3 here shows that the load is worked out
  // again from the cart at saving time.
  EXPECT_EQ(stored(onlyStoredId()).scheduling->itemCount, 3);
}

TEST_F(OrderSubmissionTest, EditIsAnnouncedAsUpdatedAndPrintsOnlyAddedLines) {
  setStore(false);
  ASSERT_TRUE(submit(openNewOrder()));
  const OrderModel first = stored(onlyStoredId());

  // Only a quantity changes: nothing to print.
  container_.read(openOrdersProvider.notifier()).openExistingTab(first, std::nullopt, "/board");
  // A tab opened for a stored order goes by the order's id, so the same id finds the draft and is
  // passed to submit.
  draft(first.id).incrementQuantity(0);
  // Drops the print request of the first submit; otherwise the check for no printing would see it.
  ports_.dialogs->calls.clear();
  ASSERT_TRUE(submit(first.id));
  EXPECT_EQ(toasts().back(), "Pedido #" + first.control + " atualizado com sucesso!");
  EXPECT_TRUE(ports_.dialogs->calls.empty());
  EXPECT_EQ(stored(first.id).items.at(0).quantity, 2);
  EXPECT_EQ(ports_.navigation->locations.back(), "/board");

  // A line is added: only that line is offered for printing.
  pumpPending();
  // Opened from the stored state, with the new quantity, and without an origin, so that the return
  // falls back to the dashboard.
  container_.read(openOrdersProvider.notifier()).openExistingTab(stored(first.id));
  draft(first.id).addCustomizedItem(test::line("p2", 500, 1));
  // Read before the submit, while the tab and its draft are still open. The print request must
  // carry exactly this id.
  const std::string added = draft(first.id).state().items.back().id;
  ASSERT_TRUE(submit(first.id));
  EXPECT_EQ(ports_.dialogs->calls, std::vector<std::string>{"print:" + first.id});
  EXPECT_EQ(ports_.dialogs->printedItemIds.back(), std::set<std::string>{added});
  EXPECT_EQ(stored(first.id).control, first.control);
  EXPECT_EQ(orders()->getByStore("store-1").size(), 1u);
  EXPECT_EQ(ports_.navigation->locations.back(), "/dashboard") << "no origin: the dashboard";
}

TEST_F(OrderSubmissionTest, TwoQuickSubmitsSaveOnce) {
  ASSERT_TRUE(connect());
  setStore(true);
  const std::string tab = openNewOrder();
  auto context = screen(tab);

  // Both calls are made before either is awaited, so the second meets a tab whose save is already
  // under way. The counts below then prove one queue item, one number taken and one stored order.
  Task<bool> first = OrderSubmissionHandler::submitOrder(context, container_);
  Task<bool> second = OrderSubmissionHandler::submitOrder(context, container_);

  EXPECT_FALSE(await(std::move(second))) << "the busy tab answers at once";
  EXPECT_TRUE(await(std::move(first)));
  EXPECT_EQ(queue_->itemsOf(ResourceType::orders).size(), 1u);
  EXPECT_EQ(rpcCount("next-control"), 1u);
  EXPECT_EQ(orders()->getByStore("store-1").size(), 1u);
}

TEST_F(OrderSubmissionTest, AFailedSaveLeavesTheDraftSoARetryIsStillOneNewOrder) {
  ASSERT_TRUE(connect());
  setStore(true);
  calls_->setNextControl("store-1", 10);
  const std::string tab = openNewOrder();
  // A copy, not a reference, so it keeps the status from before the failed attempt.
  const OrderModel before = draft(tab).state();
  // Makes the queue refuse from the very next item, which lets the number be allocated first and
  // the save fail after it.
  queue_->refuseAfter(0);

  EXPECT_FALSE(submit(tab));

  ASSERT_EQ(ports_.toasts->toasts.size(), 1u);
  EXPECT_EQ(ports_.toasts->toasts.at(0).kind, "error");
  // rfind with position 0 is a prefix test; the text after the colon is the cause of the failure
  // and is not fixed here.
  EXPECT_EQ(toasts().at(0).rfind("Erro ao salvar pedido: ", 0), 0u) << toasts().at(0);
  const OrderModel& after = draft(tab).state();
  // The id, control and history must all be rolled back. A leftover id would make the retry look
  // like an edit, and a leftover history would gain a second entry.
  EXPECT_TRUE(after.id.empty()) << "still a new order";
  EXPECT_TRUE(after.control.empty());
  EXPECT_FALSE(after.statusHistory);
  EXPECT_EQ(after.statusCurrent, before.statusCurrent);
  EXPECT_EQ(container_.read(openOrdersProvider).tabs.size(), 1u) << "the tab stays open";
  EXPECT_TRUE(orders()->getByStore("store-1").empty());
  EXPECT_TRUE(ports_.navigation->locations.empty());

  queue_->refuseWhen = nullptr;
  ASSERT_TRUE(submit(tab));
  const OrderModel order = stored(onlyStoredId());
  // The failed attempt used up 10, so the retry gets 11. A gap in the sequence is accepted; using
  // a number twice is not.
  EXPECT_EQ(order.control, "11") << "a new number for the new try";
  ASSERT_TRUE(order.statusHistory);
  EXPECT_EQ(order.statusHistory->size(), 1u) << "no duplicated history entry";
}

TEST_F(OrderSubmissionTest, LeavingTheScreenDuringTheSaveStillSavesWithoutPromptsOrNavigation) {
  setStore(false);
  const std::string tab = openNewOrder();
  auto context = screen(tab);
  Task<bool> running = OrderSubmissionHandler::submitOrder(context, container_);
  // Set between the call and the await, as when the operator leaves while the save is running. The
  // save must complete, but anything that needs the screen is skipped.
  context->shown = false;

  EXPECT_TRUE(await(std::move(running)));
  EXPECT_EQ(orders()->getByStore("store-1").size(), 1u);
  EXPECT_TRUE(ports_.dialogs->calls.empty());
  EXPECT_TRUE(ports_.navigation->locations.empty());
  EXPECT_EQ(container_.read(openOrdersProvider).tabs.size(), 1u);
  // The tab stays open, so its draft must carry the saved id; with an empty one it would still
  // count as a new order.
  EXPECT_FALSE(draft(tab).state().id.empty()) << "the draft holds the saved order";
}

}  // namespace
}  // namespace order_submission_test
}  // namespace pdv

namespace pdv {
namespace order_submission_test {
namespace {

// Adds orders that start from an inbox conversation, whose link to the conversation is made apart
// from the save.
class OrderSubmissionLinkTest : public OrderSubmissionTest {
 protected:
  // Returns a tab tied to conv-1 with one line and a customer. The inbox settings are awaited
  // first, so they are loaded before the tab opens. The customer's id is the one later expected in
  // the invalidation.
  std::string openFromInbox() {
    runToCompletion(container_.read(inboxSettingsProvider.notifier()).loaded());
    const std::string tab = container_.read(openOrdersProvider.notifier())
                                .openNewTab(InboxLink{"conv-1", "Maria"}, "/inbox");
    draft(tab).addCustomizedItem(test::line("p1", 1500, 1));
    OrderCustomer customer;
    customer.id = "customer-9";
    customer.name = "Maria da Silva";
    customer.phone = "11987654321";
    OrderModel& order = const_cast<OrderModel&>(draft(tab).state());
    order.customer = customer;
    return tab;
  }
};

TEST_F(OrderSubmissionLinkTest, ANewOrderFromAConversationIsLinkedInTheBackground) {
  setStore(false);
  const std::string tab = openFromInbox();
  ASSERT_TRUE(submit(tab));
  // submit() can return before the link is made, so the test pumps until the customer is
  // invalidated and only then reads the links.
  pumpUntil([this] { return !ports_.inbox->invalidated.empty(); });
  const std::string id = onlyStoredId();
  EXPECT_EQ(ports_.inbox->links,
            (std::vector<std::pair<std::string, std::string>>{{"conv-1", id}}));
  EXPECT_EQ(ports_.inbox->invalidated, std::vector<std::string>{"customer-9"});
  EXPECT_EQ(ports_.navigation->locations, std::vector<std::string>{"/inbox"});
}

TEST_F(OrderSubmissionLinkTest, AFailedLinkOnlyWarnsAndNeverLogsTheCustomer) {
  setStore(false);
  ports_.inbox->linkFails = true;
  const std::string tab = openFromInbox();
  ASSERT_TRUE(submit(tab));
  // The invalidation is recorded even when linking fails, so it serves as the end signal here too.
  pumpUntil([this] { return !ports_.inbox->invalidated.empty(); });
  const std::vector<std::string> shown = toasts();
  // Searched for anywhere in the list, because the link's warning and the success toast need not
  // come in a fixed order.
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), "Pedido salvo, mas não foi possível ligar à conversa."),
      shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Pedido #" + stored(onlyStoredId()).control + " criado com sucesso!"),
            shown.end())
      << "the order is saved all the same";
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Order link to conversation failed"));
  EXPECT_FALSE(logs_.contains("Maria")) << "no personal data in the log";
  EXPECT_FALSE(logs_.contains("11987654321"));
}

TEST_F(OrderSubmissionTest, TransitionSavesTheBuiltOrderAnnouncesAndPrintsWhenAsked) {
  setStore(false);
  ASSERT_TRUE(submit(openNewOrder()));
  const OrderModel first = stored(onlyStoredId());
  pumpPending();
  container_.read(openOrdersProvider.notifier()).openExistingTab(first, std::nullopt, "/board");
  ports_.dialogs->calls.clear();
  ProviderContainer* container = &container_;
  const std::string id = first.id;
  // Reads the tab's notifier when it is called, not when it is created, so the same function also
  // serves the second transition after the tab has been reopened.
  TransitionBuild build = [container, id](const std::string& userId, const std::string& userName) {
    return container->read(orderTabProvider(id).notifier()).prepareForReady(userId, userName);
  };
  TransitionOptions options;
  options.promptToPrint = true;
  // The ids given here are the lines offered for printing; the transition does not work them out
  // itself.
  options.newItemIds = {"line-p1"};

  ASSERT_TRUE(await(OrderSubmissionHandler::transitionOrder(screen(id), container_, build,
                                                            "Pedido pronto", options)));

  EXPECT_EQ(stored(id).statusCurrent, "ready");
  EXPECT_EQ(toasts().back(), "Pedido pronto");
  EXPECT_EQ(ports_.orderStatus->notified.back(), std::make_pair(id, std::string("ready")));
  EXPECT_EQ(ports_.dialogs->printedItemIds.back(), std::set<std::string>{"line-p1"});
  EXPECT_EQ(ports_.navigation->locations.back(), "/board");

  // A refused save gives the caller's error text.
  pumpPending();
  container_.read(openOrdersProvider.notifier()).openExistingTab(stored(id));
  queue_->refuseAfter(0);
  TransitionOptions failing;
  // Used as a prefix, with a colon and the cause after it, in place of the success text.
  failing.errorMessage = "Erro ao marcar como pronto";
  EXPECT_FALSE(await(OrderSubmissionHandler::transitionOrder(screen(id), container_, build,
                                                             "Pedido pronto", failing)));
  EXPECT_EQ(toasts().back().rfind("Erro ao marcar como pronto: ", 0), 0u) << toasts().back();
}

}  // namespace
}  // namespace order_submission_test
}  // namespace pdv
