/*
 * Orders built from JSON go through the real order and settings repositories, over in-memory
 * stores and a fake sync queue, into an AutoAcceptProcessor. The fixture hands the processor
 * callbacks that record pushes, announcements and print requests in vectors. A test calls
 * arrive(), which first stores the batch and then runs the processor to its end, and afterwards
 * compares the stored order with those vectors, the queue and the log. The stored row is what the
 * checks read, since the processor is given separate copies of the orders.
 */
#include "pdv/sync/auto_accept_processor.h"

#include <gtest/gtest.h>

#include <boost/json/array.hpp>

#include "base/time/virtual_time.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/store/preferences_store.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {
namespace auto_accept_processor_test {
namespace {

using boost::json::array;
using boost::json::object;

// The amounts agree with each other, 1 x 1000 cents, so a test has to choose nothing but the id
// and the status that decides whether the line counts as new.
object line(const std::string& id, const char* status) {
  return object{{"id", id},
                {"product", object{{"product_id", "p-1"}, {"name", "X"}, {"price_cents", 1000}}},
                {"quantity", 1},
                {"status_current", status},
                {"sub_total_cents", 1000},
                {"total_price_cents", 1000},
                {"created_at", "2024-03-01T15:00:00Z"},
                {"updated_at", "2024-03-01T15:00:00Z"}};
}

// Every order starts as "open" and was last updated at 15:00, ten minutes before the fixture's
// fixed now. The control is "C" plus the id, so "o-1" gives "Co-1", the text the log checks look
// for.
OrderModel incomingOrder(const std::string& id, const std::string& storeId, const char* type,
                         array items) {
  return OrderModel::fromJson(object{{"id", id},
                                     {"tenant_id", "t-1"},
                                     {"store_id", storeId},
                                     {"saleschannel", "pdv"},
                                     {"type", type},
                                     {"control", "C" + id},
                                     {"status_current", "open"},
                                     {"items", std::move(items)},
                                     {"sub_total_cents", 1000},
                                     {"total_price_cents", 1000},
                                     {"created_at", "2024-03-01T15:00:00Z"},
                                     {"updated_at", "2024-03-01T15:00:00Z"}});
}

// Holds the arguments of one print request, so that a test can tell a first print from an addition
// by the copies asked for and the line ids passed along.
struct PrintCall {
  std::string orderId;
  std::vector<PrintType> types;
  std::set<std::string> newLineIds;
};

class AutoAcceptProcessorTest : public ::testing::Test {
 protected:
  // The two repositories come first because the processor's dependencies take copies of their
  // pointers. Nothing has to be pumped for a push, as its callback returns a task that is already
  // finished.
  AutoAcceptProcessorTest() {
    orders_ = std::make_shared<OrderRepository>(registry_.orders, registry_.cashierMovements,
                                                queue_, notifier_);
    settings_ = std::make_shared<SettingsRepository>(preferences_, time_);
    // The active store is looked up in the member at the time of the call, so a test may change
    // activeStore_ after construction and the processor sees it. The fixed now carries 250 ms,
    // which lets a test check that the history entry keeps the milliseconds.
    processor_ = AutoAcceptProcessor::create(AutoAcceptProcessorDependencies{
        .settings = settings_,
        .orders = orders_,
        .activeStoreId = [this] { return activeStore_; },
        .push = [this](const OrderModel& order) -> Task<void> {
          pushed_.push_back(order.id);
          return ready();
        },
        .onStatusChanged = [this](const OrderModel& order) { announced_.push_back(order.id); },
        .print =
            [this](const OrderModel& order, std::vector<PrintType> types,
                   std::set<std::string> ids) {
              printed_.push_back({order.id, std::move(types), std::move(ids)});
            },
        .now = [] { return UtcDateTimeConverter::fromJson("2024-03-01T15:10:00.250Z"); },
    });
  }

  // What the orchestrator does before it hands the orders over: the batch is
  // stored under newer-wins first.
  void arrive(const std::vector<OrderModel>& orders) {
    // The repository gets its own copies. Sharing the objects would let a change to a stored row
    // show up in the orders handed to the processor, and the tests could no longer tell the two
    // apart.
    std::vector<std::shared_ptr<OrderModel>> rows;
    for (const OrderModel& order : orders) {
      rows.push_back(std::make_shared<OrderModel>(order.copy()));
    }
    orders_->saveAllFromSyncWithUpsert(rows);
    // The processor's work is a task; running it to completion here means that the checks after
    // arrive() see the final state.
    runToCompletion(processor_->process(orders));
  }

  // Counts queue entries for orders alone. Storing the incoming batch adds none: in the first test
  // two orders are stored and one entry is found, the one from the accepting save.
  std::size_t queuedOrders() const { return queue_->itemsOf(ResourceType::orders).size(); }

  VirtualTime time_;
  StoreRegistry registry_;
  DataChangeNotifier notifier_;
  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  std::shared_ptr<PreferencesStore> preferences_ = PreferencesStore::inMemory();
  // These three stay null until the constructor body fills them, while the queue, preferences and
  // registry they are built from are ready by then.
  std::shared_ptr<OrderRepository> orders_;
  std::shared_ptr<SettingsRepository> settings_;
  std::shared_ptr<AutoAcceptProcessor> processor_;
  // Orders of another store are skipped while this holds a value; an empty optional lifts that
  // filter.
  std::optional<std::string> activeStore_ = "st-1";
  std::vector<std::string> pushed_;
  std::vector<std::string> announced_;
  std::vector<PrintCall> printed_;
  LogCapture logs_;
};

// The other store's order comes first in the batch, so the test also shows that skipping it does
// not end the run. Both orders have the same lines, which leaves the store id as the difference
// that decides.
TEST_F(AutoAcceptProcessorTest, AcceptsTheActiveStoresOrderAndItsNewLinesOnly) {
  array items{line("a", "pending"), line("b", "new"), line("c", "done"), line("d", "new"),
              line("e", "pending")};
  const OrderModel mine = incomingOrder("o-1", "st-1", "delivery", items);
  const OrderModel theirs = incomingOrder("o-2", "st-9", "delivery", items);
  arrive({theirs, mine});

  const auto stored = orders_->getById("o-1");
  EXPECT_EQ(stored->statusCurrent, "pending");
  std::vector<std::string> lineStatuses;
  for (const OrderItem& item : stored->items) {
    lineStatuses.push_back(item.statusCurrent.value_or(""));
  }
  // Lines "b" and "d" move from "new" to "pending". Line "c" stays "done" and the two that were
  // already "pending" are untouched.
  EXPECT_EQ(lineStatuses,
            (std::vector<std::string>{"pending", "pending", "done", "pending", "pending"}));
  ASSERT_TRUE(stored->statusHistory.has_value());
  // Accepting adds one history entry for the order, although two of its lines changed as well.
  ASSERT_EQ(stored->statusHistory->size(), 1u);
  const StatusHistory& entry = stored->statusHistory->back();
  EXPECT_EQ(entry.status, "pending");
  EXPECT_EQ(entry.observation, std::optional<std::string>("Aceito automaticamente"));
  EXPECT_EQ(UtcDateTimeConverter::toJson(entry.createdAt), "2024-03-01T15:10:00.250Z");
  // No user stands behind an automatic step, so the entry must not carry an id.
  EXPECT_FALSE(entry.userId.has_value());

  EXPECT_EQ(orders_->getById("o-2")->statusCurrent, "open");
  // Saved (queued by the repository) and pushed once more.
  EXPECT_EQ(queuedOrders(), 1u);
  EXPECT_EQ(pushed_, (std::vector<std::string>{"o-1"}));
  EXPECT_EQ(announced_, (std::vector<std::string>{"o-1"}));
  // An addition to lines already taken: the production copy only, by the
  // default addition settings.
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].types, (std::vector<PrintType>{PrintType::production}));
  // The set holds the lines that were "new" before accepting. It has to be gathered before the
  // statuses change, since afterwards "a", "b", "d" and "e" all read "pending".
  EXPECT_EQ(printed_[0].newLineIds, (std::set<std::string>{"b", "d"}));
  EXPECT_TRUE(logs_.contains("Auto-accepting order Co-1 (delivery) -> pending"));
}

// The order of "st-9" is skipped in the test above but accepted here. With no line taken before,
// each order counts as a first print, unlike the mixed order above that got the production copy
// alone.
TEST_F(AutoAcceptProcessorTest, WithoutActiveStoreEveryOrderIsEvaluated) {
  activeStore_.reset();
  arrive({incomingOrder("o-1", "st-1", "balcony", array{line("a", "new")}),
          incomingOrder("o-2", "st-9", "takeout", array{line("a", "new")})});
  EXPECT_EQ(orders_->getById("o-1")->statusCurrent, "pending");
  EXPECT_EQ(orders_->getById("o-2")->statusCurrent, "pending");
  // A first print of the whole order: both copies.
  ASSERT_EQ(printed_.size(), 2u);
  EXPECT_EQ(printed_[0].types, (std::vector<PrintType>{PrintType::order, PrintType::production}));
}

// The release time, 13:20 on the next day, lies about 22 hours after the fixed now of 15:10. The
// order is therefore accepted as "scheduled" instead of "pending"; it is still announced, but no
// copy is printed.
TEST_F(AutoAcceptProcessorTest, ParkedScheduledOrderPrintsNothing) {
  OrderModel order = incomingOrder("o-1", "st-1", "delivery", array{line("a", "new")});
  order.scheduling = OrderScheduling::fromJson(object{{"delivery_start_at", "2024-03-02T14:00:00Z"},
                                                      {"delivery_end_at", "2024-03-02T14:30:00Z"},
                                                      {"release_at", "2024-03-02T13:20:00Z"}});
  arrive({order});
  EXPECT_EQ(orders_->getById("o-1")->statusCurrent, "scheduled");
  EXPECT_TRUE(printed_.empty());
  EXPECT_EQ(announced_.size(), 1u);
}

// The local copy dates from 16:00 and the incoming one from 15:00, so newer-wins keeps the local
// row. The processor must then judge by what is stored: the incoming copy still says "open" and
// would be accepted.
TEST_F(AutoAcceptProcessorTest, RowKeptOutByANewerLocalCopyIsLeftAlone) {
  OrderModel local = incomingOrder("o-1", "st-1", "delivery", array{line("a", "new")});
  local.statusCurrent = "canceled";
  local.updatedAt = UtcDateTimeConverter::fromJson("2024-03-01T16:00:00Z");
  // Written straight to the store, past the repository, so that no queue entry arises and the
  // later count of 0 speaks for the processor alone.
  registry_.orders.upsert(local);

  arrive({incomingOrder("o-1", "st-1", "delivery", array{line("a", "new")})});
  EXPECT_EQ(orders_->getById("o-1")->statusCurrent, "canceled");
  EXPECT_EQ(queuedOrders(), 0u);
  EXPECT_TRUE(pushed_.empty());
  EXPECT_TRUE(announced_.empty());
}

TEST_F(AutoAcceptProcessorTest, RefusedSaveLeavesTheStoreAsItWasAndTheBatchGoesOn) {
  // The queue turns down the record of "o-1" and takes any other, which makes the save fail for
  // one order of the batch.
  queue_->refuseWhen = [](ResourceType, const boost::json::object& record) {
    return record.at("id").as_string() == "o-1";
  };
  const OrderModel first = incomingOrder("o-1", "st-1", "delivery", array{line("a", "new")});
  // The refused order goes first; were it last, the test could not show that the batch goes on
  // after a failure.
  arrive({first, incomingOrder("o-2", "st-1", "delivery", array{line("a", "new")})});

  const auto stored = orders_->getById("o-1");
  EXPECT_EQ(stored->statusCurrent, "open");
  EXPECT_EQ(stored->items[0].statusCurrent, std::optional<std::string>("new"));
  EXPECT_FALSE(stored->statusHistory.has_value());
  // The update time has to stay as well. Newer-wins compares it, so a later time left behind by a
  // failed save would make this row look newer than the incoming one.
  EXPECT_EQ(stored->updatedAt, first.updatedAt);
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Auto-accept failed for order Co-1"));
  EXPECT_EQ(orders_->getById("o-2")->statusCurrent, "pending");
  EXPECT_EQ(pushed_, (std::vector<std::string>{"o-2"}));
}

// Arrival still stores the order, so it can be read back, but without settings the processor
// cannot decide and leaves it "open".
TEST_F(AutoAcceptProcessorTest, UnreadableSettingsSkipTheWholeBatch) {
  preferences_->setString(SettingsRepository::kKey, "{not json");
  arrive({incomingOrder("o-1", "st-1", "delivery", array{line("a", "new")})});
  EXPECT_EQ(orders_->getById("o-1")->statusCurrent, "open");
  EXPECT_TRUE(logs_.contains(spdlog::level::err, "Auto-accept skipped: cannot read settings"));
}

}  // namespace
}  // namespace auto_accept_processor_test
}  // namespace pdv::test
