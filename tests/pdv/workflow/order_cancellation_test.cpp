/*
 * Covers cancelling an order from the service call to the stored record, the sync queue and the
 * log. Own channels are canceled at once, unfinished marketplace orders only move to canceling,
 * and finished ones are reversed with their cashier movements. With the wider scope the fiscal
 * document is cancelled first, and its failure stops the rest. The last two tests check the
 * helpers that decide on that scope and list the reasons to choose from.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/exceptions/database_exception.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "pdv/workflow/cancellation_reasons_catalog.h"
#include "pdv/workflow/cancellation_scope_resolver.h"
#include "pdv/workflow/fiscal_cancellation_exception.h"
#include "pdv/workflow/ifood_order_service.h"
#include "pdv/workflow/order_cancellation_service.h"
#include "tests/pdv/workflow/support/order_store_fixture.h"

namespace pdv {
namespace order_cancellation_test {
namespace {

using namespace std::chrono_literals;
using test::kWorkflowNow;

const IfoodCancellationReason kOutOfStock{"Item esgotado", "1010"};

// Builds an order with two lines: one whose status is set and one without a status, so that a
// cancellation can be seen to touch only the first kind. The given channel decides which path the
// cancellation takes.
OrderModel inPreparation(const std::string& id, const std::string& channel) {
  OrderModel order = test::deliveredOrder(id, "2001");
  order.saleschannel = channel;
  order.statusCurrent = "processing";
  OrderItem plain = test::orderLine("line-plain", 0);
  plain.statusCurrent.reset();
  order.items.push_back(plain);
  return order;
}

class OrderCancellationTest : public test::OrderStoreFixture {
 protected:
  OrderCancellationService& service() { return *container_.read(orderCancellationServiceProvider); }
  IFoodOrderService& marketplace() { return *container_.read(ifoodOrderServiceProvider); }

  // Runs the service to its end with a fixed reason and user. The text in other is the free
  // observation; when it is missing or blank, the reason's description takes its place.
  OrderModel cancel(const OrderModel& order, std::optional<std::string> other,
                    CancellationScope scope = CancellationScope::order,
                    std::optional<std::string> cashierId = std::nullopt) {
    return run(service().cancel(std::move(cashierId), std::move(other), order, kOutOfStock, scope,
                                "user-1", "Ana"));
  }
};

TEST_F(OrderCancellationTest, AnOwnChannelOrderIsCancelledWithItsLinesAndQueued) {
  const OrderModel order = inPreparation("ord-1", "pdv");
  store({order});
  const OrderModel cancelled = cancel(order, "  cliente desistiu \n");

  EXPECT_EQ(cancelled.statusCurrent, "canceled");
  ASSERT_EQ(cancelled.items.size(), 2u);
  EXPECT_EQ(cancelled.items[0].statusCurrent, "canceled");
  EXPECT_EQ(cancelled.items[1].statusCurrent, std::nullopt) << "a line without status keeps none";
  const StatusHistory& entry = cancelled.statusHistory->back();
  EXPECT_EQ(entry.status, "canceled");
  EXPECT_EQ(entry.createdAt, kWorkflowNow);
  // The blanks and the line break around the given text are trimmed.
  EXPECT_EQ(entry.observation, "cliente desistiu");
  EXPECT_EQ(entry.code, "1010");
  // The user passed to the service is not written into this entry, unlike in the reversal of a
  // finished order, where the entry names user-1.
  EXPECT_EQ(entry.userId, std::nullopt);

  EXPECT_EQ(queuedOrderIds(), std::vector<std::string>{"ord-1"});
  // The queued record already carries the new status, in agreement with the stored order.
  EXPECT_EQ(queue_->items[0].record.at("status_current"), "canceled");
  EXPECT_EQ(stored("ord-1")->statusCurrent, "canceled");
  EXPECT_TRUE(logs_.contains(spdlog::level::info,
                             "Cancelling order 2001 (ord-1) channel=pdv code=1010 scope=order"));

  // Blanks only: the reason's description is the observation.
  const OrderModel other = inPreparation("ord-2", "site");
  store({other});
  EXPECT_EQ(cancel(other, "   ").statusHistory->back().observation, "Item esgotado");
  EXPECT_EQ(cancel(inPreparation("ord-3", "site"), std::nullopt).statusHistory->back().observation,
            "Item esgotado");
}

TEST_F(OrderCancellationTest, ARefusingQueueLeavesTheStoredAndTheGivenOrderUnchanged) {
  const OrderModel order = inPreparation("ord-1", "pdv");
  store({order});
  const std::shared_ptr<OrderModel> before = stored("ord-1");
  // Kept as text because before points to an order that a faulty cancellation could alter in
  // place; comparing the object with itself would show nothing.
  const std::string storedJson = boost::json::serialize(before->toJson());
  // Refuses whatever is queued, so each cancellation below fails at the queue.
  queue_->refuseWhen = [](ResourceType, const boost::json::object&) { return true; };

  // The stored record itself handed in, as the board does.
  EXPECT_THROW(cancel(*before, "sem estoque"), DatabaseException);
  EXPECT_EQ(boost::json::serialize(stored("ord-1")->toJson()), storedJson);
  EXPECT_EQ(stored("ord-1")->statusCurrent, "processing");
  EXPECT_TRUE(queue_->items.empty());

  // A marketplace order going to canceling: neither is changed either.
  OrderModel ifood = inPreparation("ord-2", "ifood");
  store({ifood});
  const std::shared_ptr<OrderModel> storedIfood = stored("ord-2");
  const std::string ifoodJson = boost::json::serialize(storedIfood->toJson());
  EXPECT_THROW(cancel(*storedIfood, std::nullopt), SyncQueueRejectedException);
  // Checks the record in the store as well as the object handed in, since a change to either would
  // show a cancellation that was never queued.
  EXPECT_EQ(boost::json::serialize(stored("ord-2")->toJson()), ifoodJson);
  EXPECT_EQ(boost::json::serialize(storedIfood->toJson()), ifoodJson);
}

TEST_F(OrderCancellationTest, MarketplaceOrdersGoToCancelingThroughTheQueue) {
  // Both channels follow the same path: status, history and update time change here, while the
  // lines keep their status.
  for (const char* channel : {"ifood", "food99"}) {
    const std::string id = std::string("ord-") + channel;
    const OrderModel order = inPreparation(id, channel);
    store({order});
    const OrderModel sent = cancel(order, "loja fechando");
    EXPECT_EQ(sent.statusCurrent, "canceling") << channel;
    EXPECT_EQ(sent.items[0].statusCurrent, "processing") << "the server cancels the lines";
    EXPECT_EQ(sent.statusHistory->back().code, "1010");
    EXPECT_EQ(sent.statusHistory->back().observation, "loja fechando");
    EXPECT_EQ(sent.updatedAt, kWorkflowNow);
    EXPECT_EQ(stored(id)->statusCurrent, "canceling");
  }
  EXPECT_EQ(queuedOrderIds(), (std::vector<std::string>{"ord-ifood", "ord-food99"}));
  EXPECT_TRUE(logs_.contains(spdlog::level::info,
                             "Marketplace order 2001 (ord-ifood) → canceling cancelCodeId=1010"));
}

TEST_F(OrderCancellationTest, ChangeStatusNeedsACodeForCancelingAndWarnsOnOwnChannels) {
  const OrderModel ifood = inPreparation("ord-1", "ifood");
  store({ifood});
  // Both a missing and an empty code are refused with an exception. The zero enqueue calls below
  // show that this happens before the queue is even tried.
  EXPECT_THROW(run(marketplace().changeStatus(OrderStatusValue::canceling, "x", ifood)),
               std::invalid_argument);
  EXPECT_THROW(run(marketplace().changeStatus(OrderStatusValue::canceling, "x", ifood, "")),
               std::invalid_argument);
  EXPECT_EQ(queue_->enqueueCalls, 0u);
  EXPECT_EQ(stored("ord-1")->statusCurrent, "processing");

  // A code is required for canceling only; ready goes through without one and leaves the history
  // entry's code empty.
  const OrderModel started =
      run(marketplace().changeStatus(OrderStatusValue::ready, std::nullopt, ifood));
  EXPECT_EQ(started.statusCurrent, "ready");
  EXPECT_EQ(started.statusHistory->back().code, std::nullopt);

  const OrderModel own = inPreparation("ord-2", "pdv");
  store({own});
  // The own-channel order is only warned about. It is still changed and queued, which is why ord-2
  // appears in the list below.
  run(marketplace().changeStatus(OrderStatusValue::ready, std::nullopt, own));
  EXPECT_TRUE(logs_.contains(
      spdlog::level::warn,
      "changeStatus called on non-marketplace order ord-2 (channel=pdv); proceeding anyway"));
  EXPECT_EQ(queuedOrderIds(), (std::vector<std::string>{"ord-1", "ord-2"}));
}

TEST_F(OrderCancellationTest, AFinishedMarketplaceOrderIsReversedHereNotSentToCanceling) {
  OrderModel order = inPreparation("ord-1", "ifood");
  order.statusCurrent = "delivery";
  store({order});
  // A copy, so that finishing does not alter the order built above.
  OrderModel finished = order.copy();
  finished.statusCurrent = "finished";
  // Finishing books the cashier movements that the cancellation has to reverse; the ASSERT below
  // makes sure there is at least one.
  run(orders()->saveFinishedOrder("cash-1", finished, "user-1", "Ana"));
  // Taken after the finish, so the later comparison counts only what the cancellation adds to the
  // queue.
  const std::size_t queuedBefore = queue_->items.size();
  ASSERT_FALSE(queue_->itemsOf(ResourceType::cashierMovements).empty());

  // Passes the stored order, which is finished by now. That status, not the channel, leads to
  // canceled instead of canceling.
  const OrderModel cancelled =
      cancel(*stored("ord-1"), "estorno", CancellationScope::order, std::string("cash-1"));
  EXPECT_EQ(cancelled.statusCurrent, "canceled");
  EXPECT_EQ(cancelled.statusHistory->back().userId, "user-1");
  EXPECT_GT(queue_->itemsOf(ResourceType::cashierMovements).size(), 1u) << "a reversal is booked";
  EXPECT_GT(queue_->items.size(), queuedBefore);
  // Each movement of the order has its reversal, so none is left open.
  EXPECT_TRUE(orders()->unreversedMovements("ord-1").empty());
}

TEST_F(OrderCancellationTest, TheNfceIsCancelledFirstAndItsFailureLeavesTheOrderAlone) {
  const OrderModel order = inPreparation("ord-1", "pdv");
  store({order});

  // Scripts the outcome of the next fiscal cancellation: status, message and document.
  ports_.fiscal->cancelResults.push_back(
      {FiscalCancellationStatus::timeout, "SEFAZ não respondeu", std::nullopt});
  // A try block instead of EXPECT_THROW, because the exception's message and result are checked
  // too. FAIL reports the case where nothing is thrown.
  try {
    cancel(order, "erro de digitação", CancellationScope::orderAndNfce);
    FAIL() << "expected FiscalCancellationException";
  } catch (const FiscalCancellationException& e) {
    EXPECT_EQ(e.message(), "SEFAZ não respondeu");
    EXPECT_EQ(e.result().status, FiscalCancellationStatus::timeout);
  }
  // The order's observation is also handed to the fiscal service as the reason.
  EXPECT_EQ(ports_.fiscal->cancelCalls.at(0),
            (std::pair<std::string, std::string>{"ord-1", "erro de digitação"}));
  // Nothing queued and the status unchanged: the fiscal step runs before the order is touched.
  EXPECT_TRUE(queue_->items.empty());
  EXPECT_EQ(stored("ord-1")->statusCurrent, "processing");
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn,
                     "NFC-e cancellation failed for order ord-1: timeout  SEFAZ não respondeu"));

  // A rejection without a message makes the exception use a default text.
  ports_.fiscal->cancelResults.push_back(
      {FiscalCancellationStatus::rejected, std::nullopt, std::nullopt});
  try {
    cancel(order, std::nullopt, CancellationScope::orderAndNfce);
    FAIL() << "expected FiscalCancellationException";
  } catch (const FiscalCancellationException& e) {
    EXPECT_EQ(e.message(), "Falha ao cancelar NFC-e");
  }

  // Cancelled without a readable document: the order goes on, with a warning.
  EXPECT_EQ(cancel(order, std::nullopt, CancellationScope::orderAndNfce).statusCurrent, "canceled");
  // Both scripted results are used up by now, so this last cancellation gets the fiscal port's own
  // answer. The missing document is worth a warning but does not stop the order.
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "NFC-e cancelled for order ord-1 but the fiscal service returned no "
                             "parseable document"));
}

TEST(CancellationScopeResolverTest, TheNfceGoesAlongOnlyWithinThirtyMinutesOfItsAuthorisation) {
  const UtcTime now = kWorkflowNow;
  auto document = [](const char* status, std::optional<UtcTime> authorizedAt) {
    FiscalDocumentModel d;
    d.statusCurrent = status;
    d.authorizedAt = authorizedAt;
    return std::optional<FiscalDocumentModel>(d);
  };
  // The scope says what is cancelled; the reason is the text explaining why the document cannot go
  // along, or nothing when there is no explanation to give.
  struct Case {
    std::optional<FiscalDocumentModel> document;
    CancellationScope scope;
    std::optional<std::string> reason;
  };
  const std::string expired = "O prazo da SEFAZ para cancelamento da NFC-e foi excedido.";
  // The limit is exclusive: 29 minutes after authorisation still qualifies, exactly 30 does not.
  // Status comes before time, so a canceled document gets its own text although only one minute
  // has passed. An issued document without an authorisation time and a pending one fall back to
  // the order alone, without a reason.
  const Case cases[] = {
      {std::nullopt, CancellationScope::order, std::nullopt},
      {document("issued", now - 29min), CancellationScope::orderAndNfce, std::nullopt},
      {document("issued", now - 30min), CancellationScope::order, expired},
      {document("issued", std::nullopt), CancellationScope::order, std::nullopt},
      {document("canceled", now - 1min), CancellationScope::order,
       "A NFC-e já foi cancelada. Se necessário, emita uma nova."},
      {document("contingency", std::nullopt), CancellationScope::order,
       "Esta venda tem NFC-e em contingência, que ainda não chegou à SEFAZ. Não há como cancelar "
       "na SEFAZ o que ela ainda não recebeu: a nota será transmitida e cancelada "
       "automaticamente depois."},
      {document("pending", now - 1min), CancellationScope::order, std::nullopt},
  };
  // Scope and reason come from two separate functions, so both are asked with the same document
  // and time and have to agree.
  for (const Case& c : cases) {
    const std::string label = c.document ? c.document->statusCurrent : "none";
    EXPECT_EQ(CancellationScopeResolver::resolve(c.document, now), c.scope) << label;
    EXPECT_EQ(CancellationScopeResolver::nfceUnavailableReason(c.document, now), c.reason) << label;
  }
}

TEST(CancellationReasonsCatalogTest, OwnDeliveryReasonsOnlyWhenTheStoreDelivers) {
  auto codes = [](std::optional<std::int64_t> type) {
    std::vector<std::string> out;
    for (const IfoodCancellationReason& reason : CancellationReasonsCatalog::food99(type)) {
      out.push_back(reason.cancelCodeId);
    }
    return out;
  };
  const std::vector<std::string> all{"1010", "1020", "1030", "1040", "1050", "1060",
                                     "1070", "1071", "1072", "1073", "1074", "1080"};
  // The full list without 1060, 1071 and 1072.
  const std::vector<std::string> nine{"1010", "1020", "1030", "1040", "1050",
                                      "1070", "1073", "1074", "1080"};
  // Only type 2 gives the full list; 1, 0 and a missing type all give the shorter one.
  EXPECT_EQ(codes(2), all);
  EXPECT_EQ(codes(1), nine);
  EXPECT_EQ(codes(0), nine);
  EXPECT_EQ(codes(std::nullopt), nine);
  // Index 5 is code 1060, one of those left out of the shorter list, and index 3 is code 1040.
  EXPECT_EQ(CancellationReasonsCatalog::food99(2)[5].description, "Sem entregador");
  EXPECT_EQ(CancellationReasonsCatalog::food99(2)[3].description,
            "Imprevisto (falta de energia, água…)");
}

}  // namespace
}  // namespace order_cancellation_test
}  // namespace pdv
