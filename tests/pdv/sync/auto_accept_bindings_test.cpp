/*
 * These tests run the application's own sync bindings on orders that have just arrived and check
 * that open orders are accepted automatically. arrive saves the orders in the repository and then
 * runs the onOrdersSynced callback, which moves them to pending, queues them for sending, and
 * informs the outlets. The fixture supplies in-memory preferences, virtual time, a tenant, a store
 * and a temporary home directory. Outlets are either a recorder or the application's own, which
 * reach the order alerts and the print client.
 */
#include "pdv/sync/auto_accept_bindings.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_store.h"
#include "core/sync/sync_providers.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/bindings/pdv_data_overrides.h"
#include "pdv/bindings/pdv_sync_overrides.h"
#include "tests/core/app_data_home.h"
#include "tests/pdv/printing/fake_print_client.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace auto_accept_bindings_test {
namespace {

using boost::json::array;
using boost::json::object;
using std::chrono::seconds;
using test::runToCompletion;

// 2026-12-14T15:00:00Z
constexpr std::chrono::sys_seconds kStart{seconds{1797260400}};

// Builds an open order with one line of one unit at 1000 cents, so the line and order totals
// agree. It is dated one minute before kStart, and its status of open is what the tests expect to
// see turned into pending.
OrderModel arriving(const std::string& id, const char* type) {
  object line{{"id", "l-" + id},
              {"product", object{{"product_id", "p-1"}, {"name", "X"}, {"price_cents", 1000}}},
              {"quantity", 1},
              {"status_current", "new"},
              {"sub_total_cents", 1000},
              {"total_price_cents", 1000},
              {"created_at", "2026-12-14T14:59:00Z"},
              {"updated_at", "2026-12-14T14:59:00Z"}};
  return OrderModel::fromJson(object{{"id", id},
                                     {"tenant_id", "t1"},
                                     {"store_id", "store-1"},
                                     {"saleschannel", "pdv"},
                                     {"type", type},
                                     {"control", "C" + id},
                                     {"status_current", "open"},
                                     {"items", array{line}},
                                     {"sub_total_cents", 1000},
                                     {"total_price_cents", 1000},
                                     {"created_at", "2026-12-14T14:59:00Z"},
                                     {"updated_at", "2026-12-14T14:59:00Z"}});
}

// The application's orders-synced callback over real repositories and the
// file-backed outgoing queue in a temporary HOME.
class AutoAcceptBindingsTest : public ::testing::Test {
 protected:
  // The first member is destroyed last, so leftover main loop work runs after the members below it
  // are gone and does not spill into the next test.
  struct PumpOnExit {
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
  test::AppDataHome home_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>(kStart);
  std::vector<OrderModel> announced_;

  std::vector<Override> overrides(bool withOutlets) {
    // Starts from the application's real data bindings. The entries added below fix time,
    // preferences and session, and leave the repositories and the queue real.
    std::vector<Override> list = pdvDataStoreOverrides();
    list.push_back(overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)));
    list.push_back(overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)));
    // The sync code gets the same virtual time as the providers, so both see one clock.
    list.push_back(overrideWithValue(syncTimeSourceProvider,
                                     SyncTimeSource{time_, std::shared_ptr<const Clock>(time_)}));
    list.push_back(
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())));
    list.push_back(overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1")));
    list.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")));
    list.push_back(pdvSyncConfigOverride());
    // With the recorder, status changes land in announced_ and the print outlet is left empty.
    // Without it, the application's own outlets stay in force, which the alert and printing tests
    // need.
    if (withOutlets) {
      list.push_back(overrideWithValue(
          autoAcceptOutletsProvider,
          AutoAcceptOutlets{
              .onStatusChanged = [this](const OrderModel& order) { announced_.push_back(order); },
              .print = {}}));
    }
    return list;
  }

  // What the orchestrator does with a realtime "orders" frame: newer-wins
  // upsert, then the callback.
  static void arrive(ProviderContainer& container, const std::vector<OrderModel>& orders) {
    std::vector<std::shared_ptr<OrderModel>> rows;
    for (const OrderModel& order : orders) {
      // The repository gets its own copies, so nothing it does to its rows can alter the orders
      // handed to the callback.
      rows.push_back(std::make_shared<OrderModel>(order.copy()));
    }
    // The save comes first because the callback runs on orders that are already stored, as in a
    // real sync.
    container.read(orderRepositoryProvider)->saveAllFromSyncWithUpsert(rows);
    const SyncAppConfig config = container.read(syncAppConfigProvider);
    // Waits for the callback's task to finish, so the checks that follow see the accepted order
    // and not a half-done one.
    runToCompletion(config.onOrdersSynced(orders));
  }
};

TEST_F(AutoAcceptBindingsTest, RealtimeOrderIsAcceptedStoredAndQueuedOnDisk) {
  ProviderContainer container(overrides(true));
  arrive(container, {arriving("o-1", "delivery")});

  EXPECT_EQ(container.read(orderRepositoryProvider)->getById("o-1")->statusCurrent, "pending");
  // Exactly one announcement for the order, already carrying the new status.
  ASSERT_EQ(announced_.size(), 1u);
  EXPECT_EQ(announced_[0].statusCurrent, "pending");

  // The repository's save and the push both queue the accepted copy; a
  // queue pass sends only the newest item of a record.
  auto queue = container.read(syncQueueServiceProvider);
  const std::vector<SyncQueueItem> pending = runToCompletion(queue->getPendingItems());
  ASSERT_FALSE(pending.empty());
  // Every queued item must carry pending. An item still holding the open status could undo the
  // acceptance on the server if it were sent.
  for (const SyncQueueItem& item : pending) {
    EXPECT_EQ(item.resource, "orders");
    EXPECT_NE(item.data.find("\"status_current\":\"pending\""), std::string::npos) << item.data;
  }
  // Counts regular files below the tenant's own queue directory, which shows that the queue is on
  // disk and not merely in memory. The iterator throws if that directory was never created.
  std::size_t files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(AppPaths::dataDir() / "sync_queue" / "t1")) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_GE(files, 1u);
}

// The application's own outlets: the order alerts record the change, so
// the orders board does not raise an alert for an order nobody must accept.
TEST_F(AutoAcceptBindingsTest, AcceptedOrderIsRecordedByTheOrderAlerts) {
  ProviderContainer container(overrides(false));
  const SyncAppConfig config = container.read(syncAppConfigProvider);
  // An empty batch goes through the callback first and must complete without trouble.
  runToCompletion(config.onOrdersSynced({}));
  arrive(container, {arriving("o-2", "balcony")});
  EXPECT_EQ(container.read(orderRepositoryProvider)->getById("o-2")->statusCurrent, "pending");
  // Asks the container's own alert service, so this also proves that the default outlets are
  // connected to it.
  EXPECT_TRUE(container.read(orderNotificationServiceProvider)->wasRecentlyChanged("o-2"));
}

// With the print client installed, the copies the settings ask for reach
// it, the order copy first.
TEST_F(AutoAcceptBindingsTest, AcceptedOrderIsPrintedByThePrintClient) {
  // Created before the container, so it is there when the bindings look for a print client and is
  // destroyed only after they are gone.
  test::FakePrintClient printClient;
  ProviderContainer container(overrides(false));
  arrive(container, {arriving("o-3", "delivery")});
  // Printing may finish after the callback has returned, so the main loop is pumped until both
  // jobs are in. The assertion stops the test before the indexing below if they never arrive.
  ASSERT_TRUE(test::pumpUntil([&] { return printClient.jobCalls().size() == 2; }));
  const auto calls = printClient.jobCalls();
  EXPECT_EQ(calls[0].at("type"), "order");
  EXPECT_EQ(calls[1].at("type"), "production");
  for (const auto& call : calls) {
    // Both copies must hold the accepted order, not the open one that arrived, with the store
    // given as the branch.
    const object& order = call.at("payload").at("order").as_object();
    EXPECT_EQ(order.at("id"), "o-3");
    EXPECT_EQ(order.at("status_current"), "pending");
    EXPECT_EQ(order.at("branch").at("id"), "store-1");
  }
}

}  // namespace
}  // namespace auto_accept_bindings_test
}  // namespace pdv
