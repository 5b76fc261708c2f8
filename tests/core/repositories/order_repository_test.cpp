/*
 * Checks how the order repository keeps its queue, its stores and its change events in step, using
 * a fake queue that can refuse items or fail to remove them. A save queues first, then stores,
 * then notifies, so a refusal has to leave the stores untouched and raise no event. Finishing an
 * order also books cashier movements and cancelling reverses them, and some tests chain these
 * calls because each result depends on the bookings made before. Events arrive through the main
 * loop, so settle() must run before an event counter is read.
 */
#include "core/repositories/order_repository.h"

#include <gtest/gtest.h>

#include "core/data/store_registry.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/order_wire_validation_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/server_clock.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace order_repository_test {
namespace {

using namespace std::chrono_literals;

const UtcTime kNow = UtcDateTimeConverter::fromJson("2024-03-05T12:00:00Z");

// Requested and paid amounts are equal, so change comes only from comparing the payment with the
// order total. A null methodId makes a payment that fails validation when the order is saved.
OrderPayment payment(std::optional<std::string> methodId, std::string kind, std::int64_t paid) {
  OrderPayment p;
  p.paymentId = std::move(methodId);
  p.paymentKind = std::move(kind);
  p.amountRequestCents = paid;
  p.amountPaidCents = paid;
  return p;
}

// repo_ is built from the stores, the queue and the bus, so those members must stand above it.
// subscriptions_ comes last and is therefore released before the bus it watches.
class OrderRepositoryTest : public ::testing::Test {
 protected:
  // 5000 paid in cash for a total of 3800: finishing this order books a sale of 5000 and change of
  // 1200.
  OrderModel order(const std::string& id = "ord-1") const {
    OrderModel o = OrderModel::fromJson(
        test::parseJson(test::readFixture("order/model/minimal.json")).as_object());
    o.id = id;
    o.control = "1042";
    o.statusCurrent = "finished";
    o.totalPriceCents = 3800;
    o.payments = std::vector<OrderPayment>{payment("pm-cash", "money", 5000)};
    return o;
  }

  // Counts change events of a resource from now on.
  std::shared_ptr<int> countEvents(ResourceType resource) {
    // Shared between the callback and the test, so the counter stays valid whichever of them lives
    // longer.
    auto count = std::make_shared<int>(0);
    subscriptions_.push_back(bus_.watch(resource)([count] { ++*count; }, nullptr));
    return count;
  }

  std::vector<std::shared_ptr<CashierMovementModel>> movements() const {
    return registry_.cashierMovements.all();
  }

  // Needed above all before expecting a count of zero, because an event still waiting in the loop
  // would go unseen.
  void settle() { EXPECT_TRUE(test::pumpUntilIdle()); }

  ScopedServerClockSource clock_{[] { return kNow; }};
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  std::shared_ptr<OrderRepository> repo_ =
      std::make_shared<OrderRepository>(registry_.orders, registry_.cashierMovements, queue_, bus_);
  std::vector<Subscription> subscriptions_;
};

TEST_F(OrderRepositoryTest, SavedOrderIsQueuedThenStoredAsACopyOfItsOwn) {
  auto orders = countEvents(ResourceType::orders);
  OrderModel saved = test::runToCompletion(repo_->saveOrder(order()));
  EXPECT_EQ(saved.updatedAt, kNow);
  ASSERT_EQ(queue_->items.size(), 1u);
  EXPECT_EQ(queue_->items[0].resource, ResourceType::orders);
  EXPECT_EQ(queue_->items[0].record.at("id"), "ord-1");

  auto stored = registry_.orders.getById("ord-1");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->toJson(), saved.toJson());
  // Changes the returned order in a list and in a nested payment; the stored one must not follow,
  // which shows that they share no data.
  saved.items.emplace_back();
  saved.payments->front().amountPaidCents = 1;
  EXPECT_TRUE(stored->items.empty());
  EXPECT_EQ(stored->payments->front().amountPaidCents, 5000);
  settle();
  EXPECT_EQ(*orders, 1);
}

// Each case makes the save fail at a different point, and the same stored order has to survive all
// of them. The event counters run across the whole loop, so one stray event in any case fails the
// checks at the end.
TEST_F(OrderRepositoryTest, FailedSavesLeaveQueueAndStoresAsTheyWere) {
  OrderModel previous = order();
  previous.updatedAt = kNow - 1h;
  registry_.orders.upsert(previous);
  const std::string storedBefore = toJsonText(registry_.orders.getById("ord-1")->toJson());
  auto orders = countEvents(ResourceType::orders);
  auto moves = countEvents(ResourceType::cashierMovements);

  // arrange sets up the fake queue, save picks the plain or the finishing path, and code is the
  // error the caller must see.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<Task<OrderModel>(OrderModel)> save;
    std::string code;
  };
  auto saveOrder = [&](OrderModel o) { return repo_->saveOrder(std::move(o)); };
  auto finish = [&](OrderModel o) {
    return repo_->saveFinishedOrder("cx-1", std::move(o), "u-1", "Ana");
  };
  const std::vector<Case> cases{
      {"payment without method", [] {}, saveOrder, OrderWireValidationException::kCode},
      {"queue refuses the order", [&] { queue_->refuseAfter(0); }, saveOrder,
       DatabaseException::kSaveFailed},
      {"queue refuses a movement", [&] { queue_->refuseAfter(1); }, finish,
       DatabaseException::kSaveFailed},
      {"refusal whose rollback fails",
       [&] {
         // The order and the sale are accepted and the change movement is refused. As removals
         // fail too, the first two items cannot be withdrawn.
         queue_->refuseAfter(2);
         queue_->failRemovals = true;
       },
       finish, DatabaseException::kSaveFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset must come before arrange(), which would otherwise have its settings wiped; without
    // it, a case would inherit the refusals of the one before.
    queue_->items.clear();
    queue_->failRemovals = false;
    queue_->refuseWhen = nullptr;
    c.arrange();
    OrderModel edited = order();
    // A total of 100 against 5000 paid still leaves change, so the finishing cases do reach a
    // third queue item.
    edited.totalPriceCents = 100;
    if (c.code == OrderWireValidationException::kCode) {
      // A payment without a method is rejected with the validation error's own code, not wrapped
      // as a failed save.
      edited.payments->push_back(payment(std::nullopt, "pix", 10));
    }
    // Created for each case, so a warning logged in an earlier one cannot satisfy the check below.
    test::LogCapture logs;
    try {
      test::runToCompletion(c.save(edited));
      ADD_FAILURE() << "no error";
    } catch (const AppException& e) {
      // Caught by the common base type, as the validation error and the database error are
      // different classes.
      EXPECT_EQ(e.code(), c.code);
      if (c.code == DatabaseException::kSaveFailed) {
        EXPECT_EQ(e.message(), "Falha ao salvar Order");
        EXPECT_THROW(std::rethrow_exception(e.cause()), SyncQueueRejectedException);
      }
    }
    if (queue_->failRemovals) {
      EXPECT_TRUE(logs.contains(spdlog::level::warn, "Rollback of queued item"));
      EXPECT_EQ(queue_->items.size(), 2u);  // withdrawing failed: the items stay
    } else {
      EXPECT_TRUE(queue_->items.empty());
    }
    // Holds for the failed rollback too: items may stay in the queue, but the stored order does
    // not change.
    EXPECT_EQ(toJsonText(registry_.orders.getById("ord-1")->toJson()), storedBefore);
    EXPECT_TRUE(movements().empty());
  }
  settle();
  EXPECT_EQ(*orders, 0);
  EXPECT_EQ(*moves, 0);
}

TEST_F(OrderRepositoryTest, FinishingBooksTheSaleAndChangeOfItsPaymentsBehindTheOrder) {
  auto moves = countEvents(ResourceType::cashierMovements);
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", order(), "u-1", "Ana"));
  // The order has to stand first in the queue, ahead of the movements that refer to it.
  ASSERT_EQ(queue_->items.size(), 3u);
  EXPECT_EQ(queue_->items[0].resource, ResourceType::orders);
  EXPECT_EQ(queue_->items[1].resource, ResourceType::cashierMovements);
  EXPECT_EQ(queue_->items[2].resource, ResourceType::cashierMovements);
  const auto booked = movements();
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[0]->kind, "entry");
  EXPECT_EQ(booked[0]->operation, "sale");
  EXPECT_EQ(booked[0]->amountCents, 5000);
  EXPECT_EQ(booked[0]->description, "Pedido pdv: #1042");
  EXPECT_EQ(booked[1]->kind, "withdrawal");
  EXPECT_EQ(booked[1]->operation, "change");
  // 5000 paid less the total of 3800.
  EXPECT_EQ(booked[1]->amountCents, 1200);
  EXPECT_EQ(booked[1]->paymentKind, "money");
  EXPECT_EQ(booked[1]->cashierId, "cx-1");
  EXPECT_EQ(booked[0]->createdAt, kNow);
  settle();
  // Two movements were booked together and raise a single event.
  EXPECT_EQ(*moves, 1);

  // A second finish, or one without cashier or payments, books nothing.
  OrderModel noPayments = order("ord-2");
  noPayments.payments.reset();
  OrderModel oneCentOver = order("ord-3");
  // 5000 paid for 4999 leaves one cent over. The sale is booked but no change movement, so the
  // total below grows from two to three.
  oneCentOver.totalPriceCents = 4999;
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", order(), "u-1", "Ana"));
  test::runToCompletion(repo_->saveFinishedOrder(std::nullopt, order("ord-4"), "u-1", "Ana"));
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", noPayments, "u-1", "Ana"));
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", oneCentOver, "u-1", "Ana"));
  ASSERT_EQ(movements().size(), 3u);
  EXPECT_EQ(movements()[2]->orderId, "ord-3");
  EXPECT_EQ(movements()[2]->operation, "sale");
}

TEST_F(OrderRepositoryTest, CancellingReversesEachBookingOnceAndRefinishingBooksAgain) {
  // Lists the kind and amount of the reversals in booking order, so a test can compare the whole
  // sequence at once.
  auto reversalsOf = [&] {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& m : movements()) {
      if (m->operation == "reversal") {
        out.emplace_back(m->kind, m->amountCents);
      }
    }
    return out;
  };
  using Rows = std::vector<std::pair<std::string, std::int64_t>>;
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", order(), "u-1", "Ana"));
  // No cashier is passed here, so the reversals take theirs from the movements they reverse, which
  // is why cx-1 is expected below.
  auto cancelled = test::runToCompletion(
      repo_->cancelFinishedOrder(std::nullopt, "ord-1", "code-7", "", "u-2", "Bia"));
  ASSERT_NE(cancelled, nullptr);
  // Compares pointers: the caller gets the stored object itself, not a copy of it.
  EXPECT_EQ(cancelled, registry_.orders.getById("ord-1"));
  EXPECT_EQ(cancelled->statusCurrent, "canceled");
  const StatusHistory& entry = cancelled->statusHistory->back();
  EXPECT_EQ(entry.code, "code-7");
  // The empty observation passed in is kept as absent, not as an empty text.
  EXPECT_FALSE(entry.observation.has_value());
  // A reversal keeps the amount and swaps the direction: the sale, an entry of 5000, becomes a
  // withdrawal, and the change, a withdrawal of 1200, becomes an entry.
  EXPECT_EQ(reversalsOf(), (Rows{{"withdrawal", 5000}, {"entry", 1200}}));
  EXPECT_EQ(movements().back()->description, "Estorno pedido pdv: #1042");
  EXPECT_EQ(movements().back()->cashierId, "cx-1");

  // Cancelling again reverses nothing more.
  test::runToCompletion(repo_->cancelFinishedOrder("cx-1", "ord-1", std::nullopt, "x", "u", "n"));
  EXPECT_EQ(reversalsOf().size(), 2u);

  // Finished again after the cancellation: the sale is booked anew, and a
  // second cancellation reverses only that new booking.
  test::runToCompletion(repo_->saveFinishedOrder("cx-2", order(), "u-1", "Ana"));
  // Two bookings, their two reversals and two new bookings.
  EXPECT_EQ(movements().size(), 6u);
  test::runToCompletion(repo_->cancelFinishedOrder("cx-2", "ord-1", std::nullopt, "", "u", "n"));
  EXPECT_EQ(reversalsOf(),
            (Rows{{"withdrawal", 5000}, {"entry", 1200}, {"withdrawal", 5000}, {"entry", 1200}}));
  // Each booking now has its reversal, so a further cancellation would find nothing to reverse.
  EXPECT_EQ(repo_->unreversedMovements("ord-1").size(), 0u);

  // An unknown order gives null, not an exception.
  EXPECT_EQ(test::runToCompletion(
                repo_->cancelFinishedOrder("cx-1", "missing", std::nullopt, "", "u", "n")),
            nullptr);
}

TEST_F(OrderRepositoryTest, RefusedCancellationLeavesTheStoredOrderUntouched) {
  test::runToCompletion(repo_->saveFinishedOrder("cx-1", order(), "u-1", "Ana"));
  // Holds on to the stored object itself, so the comparison below would also notice a cancellation
  // that edited it in place before the queue had accepted everything.
  const auto stored = registry_.orders.getById("ord-1");
  const std::string before = toJsonText(stored->toJson());
  queue_->refuseAfter(1);
  EXPECT_THROW(test::runToCompletion(
                   repo_->cancelFinishedOrder("cx-1", "ord-1", std::nullopt, "", "u", "n")),
               DatabaseException);
  EXPECT_EQ(toJsonText(stored->toJson()), before);
  EXPECT_EQ(movements().size(), 2u);
  // These are the three items of the finished order; whatever the cancellation had queued is gone
  // again.
  EXPECT_EQ(queue_->items.size(), 3u);
}

TEST_F(OrderRepositoryTest, PulledOrderKeepsTheDisputeAnswerGivenHere) {
  OrderModel local = order();
  local.ifood.emplace();
  local.ifood->handshake.emplace();
  local.ifood->handshake->status = "REJECTED";
  registry_.orders.upsert(local);
  auto pulled = std::make_shared<OrderModel>(order());
  pulled->ifood.emplace();
  // The pulled order brings a handshake whose status was not filled in. Taking it over as it
  // stands would wipe the answer stored locally.
  pulled->ifood->handshake.emplace();
  pulled->updatedAt = kNow;
  repo_->saveAllFromSyncWithUpsert({pulled});
  EXPECT_EQ(registry_.orders.getById("ord-1")->ifood->handshake->status, "REJECTED");
}

// The orders lie one minute apart, from o0 exactly at the start to o59. The order at kNow is left
// out and o0 is found, so the range includes its start and excludes its end; the pending order is
// left out for its status.
TEST_F(OrderRepositoryTest, CompletedOrdersArePagedNewestFirstAndFilteredByQuery) {
  const UtcTime start = kNow - 24h;
  for (int i = 0; i < 60; ++i) {
    OrderModel o = order("o" + std::to_string(i));
    o.control = std::to_string(100 + i);
    o.updatedAt = start + std::chrono::minutes(i);
    o.customer.emplace();
    o.customer->name = i == 7 ? "Maria Souza" : "Cliente";
    registry_.orders.upsert(o);
  }
  OrderModel open = order("open");
  open.statusCurrent = "pending";
  open.updatedAt = start;
  registry_.orders.upsert(open);
  OrderModel atEnd = order("at-end");
  atEnd.updatedAt = kNow;
  registry_.orders.upsert(atEnd);

  const auto page = repo_->getCompletedInRange(kNow, 0, "", start, "st-1");
  ASSERT_EQ(page.size(), 50u);
  EXPECT_EQ(page.front()->id, "o59");
  // The second argument is an offset in orders, not a page number: skipping 50 of the 60 leaves o9
  // down to o0.
  EXPECT_EQ(repo_->getCompletedInRange(kNow, 50, "", start, "st-1").back()->id, "o0");
  // A lone # holds no code to look for and filters nothing.
  EXPECT_EQ(repo_->getCompletedInRange(kNow, 0, "#", start, "st-1").size(), 50u);
  // Several codes can be given at once. They match the control numbers of o1 and o5, and the newer
  // o5 still comes first.
  const auto codes = repo_->getCompletedInRange(kNow, 0, "#101, #105", start, "st-1");
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0]->id, "o5");
  // Surrounding blanks and letter case do not matter, and part of the name is enough.
  const auto byName = repo_->getCompletedInRange(kNow, 0, "  MARIA ", start, "st-1");
  ASSERT_EQ(byName.size(), 1u);
  EXPECT_EQ(byName[0]->id, "o7");
}

}  // namespace
}  // namespace order_repository_test
}  // namespace pdv
