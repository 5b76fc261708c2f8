// The terminal against a misbehaving server: the real orchestrator, sync
// client, outgoing queue files and order repository, the stand-in server
// over 127.0.0.1 with its fault switches, one VirtualTime. Whatever the
// server or the line does to a push, every saved order reaches the server
// exactly once in its data, no delivered order is pushed again, the terminal
// keeps saving while the line is bad, and the queue catches up afterwards.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/repositories/order_repository.h"
#include "core/sync/queue/sync_queue_binding.h"
#include "tests/core/sync/sync_orchestrator_test_support.h"
#include "tools/standin-server/fault_switches.h"

namespace pdv {
namespace sync_fault_scenarios_test {
namespace {

using standin::PushFault;

class SyncFaultScenarioBase : public test::OrchestratorHarness {
 protected:
  // The application's container with the real file-backed queue (the
  // harness's own container uses a recording fake).
  void buildRealContainer() {
    std::vector<Override> overrides = commonOverrides();
    overrides.push_back(overrideWith(syncAppConfigProvider, [](Ref&) {
      return SyncAppConfig{.resources = applicationPullList(),
                           .onOrdersSynced = [](const std::vector<OrderModel>&) { return ready(); },
                           .onReconnected = [] {}};
    }));
    startContainer(std::move(overrides));
    queueService_ = container_->read(syncQueueServiceProvider);
    orders_ = container_->read(orderRepositoryProvider);
  }

  void startOnline() {
    buildRealContainer();
    connectAndSync();
    ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));
  }

  SyncConnectionState state() const {
    return container_->read(syncClientProvider)->currentConnectionStatus().state;
  }

  // A local save, as the order screens make it: stored and queued at once,
  // whatever the connection is doing.
  void saveOrder(const std::string& id) {
    OrderModel order = OrderModel::fromJson(
        test::parseJson(test::readFixture("order/model/minimal.json")).as_object());
    order.id = id;
    order.tenantId = kTenant;
    await(orders_->saveOrder(order));
    savedIds_.push_back(id);
    ASSERT_NE(registry().orders.getById(id), nullptr);
  }

  // How many rows with `id` the server holds.
  std::size_t rowsOnServer(const std::string& id) const {
    std::size_t n = 0;
    for (const auto& row : server_->rows(ResourceType::orders)) {
      const auto* rowId = row.is_object() ? row.get_object().if_contains("id") : nullptr;
      if (rowId != nullptr && rowId->is_string() && rowId->get_string() == id) {
        ++n;
      }
    }
    return n;
  }

  bool everySavedOrderDelivered() {
    for (const std::string& id : savedIds_) {
      if (rowsOnServer(id) == 0) {
        return false;
      }
    }
    return !queueService_->isProcessing() && await(queueService_->getPendingCount()) == 0;
  }

  std::map<std::string, int> pushesPerEvent() const {
    std::map<std::string, int> counts;
    for (const auto& push : server_->pushes()) {
      if (push.resourceKey == "orders") {
        ++counts[push.eventId];
      }
    }
    return counts;
  }

  // Long after: the retry, failed-items and reconnect timers have all had
  // their turn, and nothing more went out.
  void expectNothingMoreIsPushed() {
    const std::size_t before = server_->pushes().size();
    time_.advance(std::chrono::minutes(20));
    EXPECT_TRUE(test::pumpUntilIdle());
    EXPECT_EQ(server_->pushes().size(), before);
  }

  void expectEachOrderOnceOnTheServer() {
    for (const std::string& id : savedIds_) {
      EXPECT_EQ(rowsOnServer(id), 1u) << id;
    }
    const SyncStatusCounts counts = await(queueService_->getCountsByStatus());
    EXPECT_EQ(counts.at(SyncItemStatus::synced), static_cast<std::int64_t>(savedIds_.size()));
    EXPECT_EQ(counts.at(SyncItemStatus::pending), 0);
    EXPECT_EQ(counts.at(SyncItemStatus::failed), 0);
  }

  std::shared_ptr<SyncQueueService> queueService_;
  std::shared_ptr<OrderRepository> orders_;
  std::vector<std::string> savedIds_;
};

struct PushScenario {
  PushFault fault;
  // Pushes the server sees of the order that met the fault: a second one
  // exactly when the terminal could not know the first had landed.
  int pushesOfFaulted;
};

class SyncPushFaultTest : public SyncFaultScenarioBase,
                          public ::testing::WithParamInterface<PushScenario> {};

TEST_P(SyncPushFaultTest, EveryOrderLandsOnceAndTheQueueCatchesUp) {
  const PushScenario scenario = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOnline());
  server_->faults().queuePushFaults({scenario.fault});
  for (const char* id : {"hard-o-1", "hard-o-2", "hard-o-3"}) {
    ASSERT_NO_FATAL_FAILURE(saveOrder(id));
  }
  ASSERT_TRUE(pumpFor([&] { return !server_->faults().applied().empty(); }));
  // The terminal goes on saving while the push is in trouble.
  ASSERT_NO_FATAL_FAILURE(saveOrder("hard-o-4"));

  ASSERT_TRUE(pumpFor([&] { return everySavedOrderDelivered(); }))
      << "pending " << await(queueService_->getPendingCount());
  expectNothingMoreIsPushed();
  expectEachOrderOnceOnTheServer();

  const std::string faulted = server_->faults().applied().front().second;
  for (const auto& [eventId, count] : pushesPerEvent()) {
    if (eventId == faulted) {
      EXPECT_EQ(count, scenario.pushesOfFaulted);
    } else {
      EXPECT_EQ(count, 1) << eventId;
    }
  }
  EXPECT_EQ(pushesPerEvent().size(), savedIds_.size());
}

INSTANTIATE_TEST_SUITE_P(Faults, SyncPushFaultTest,
                         ::testing::Values(PushScenario{PushFault::dropOnArrival, 2},
                                           PushScenario{PushFault::dropBeforeConfirm, 2},
                                           PushScenario{PushFault::confirmTwice, 1},
                                           PushScenario{PushFault::confirmLate, 2},
                                           PushScenario{PushFault::confirmWrongEvent, 2},
                                           PushScenario{PushFault::neverConfirm, 2},
                                           PushScenario{PushFault::malformedFrame, 2},
                                           PushScenario{PushFault::oversizedFrame, 2}),
                         [](const auto& info) {
                           return std::string(standin::pushFaultName(info.param.fault));
                         });

class SyncOfflineTest : public SyncFaultScenarioBase {};

TEST_F(SyncOfflineTest, RefusedUpgradesKeepTheTerminalOfflineAndSavingUntilTheServerIsBack) {
  ASSERT_NO_FATAL_FAILURE(startOnline());
  server_->queueUpgradeModes({standin::UpgradeMode::refuse500, standin::UpgradeMode::refuse500,
                              standin::UpgradeMode::refuse500});
  const std::size_t upgradesBefore = server_->upgradeRequests().size();
  server_->dropConnections();
  ASSERT_TRUE(pumpFor([&] { return state() != SyncConnectionState::realtime; }));
  for (const char* id : {"off-o-1", "off-o-2", "off-o-3"}) {
    ASSERT_NO_FATAL_FAILURE(saveOrder(id));
  }
  // Still refused: nothing could be pushed, everything waits on disk.
  EXPECT_EQ(await(queueService_->getPendingCount()), 3);
  EXPECT_TRUE(server_->pushes().empty());

  ASSERT_TRUE(pumpFor([&] { return everySavedOrderDelivered(); }));
  EXPECT_GE(server_->upgradeRequests().size(), upgradesBefore + 4);
  expectNothingMoreIsPushed();
  expectEachOrderOnceOnTheServer();
  for (const auto& [eventId, count] : pushesPerEvent()) {
    EXPECT_EQ(count, 1) << eventId;
  }
}

// A restart of the terminal while a push hangs: the item is read back from
// its file and delivered once by the new process's queue.
TEST_F(SyncOfflineTest, ARestartWithAnUnconfirmedPushDeliversItOnce) {
  ASSERT_NO_FATAL_FAILURE(startOnline());
  server_->faults().queuePushFaults({PushFault::neverConfirm});
  ASSERT_NO_FATAL_FAILURE(saveOrder("restart-o-1"));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 1u; }));

  // As the application's exit: the container goes, the files stay.
  await(orchestrator_->whenApplied());
  queueService_.reset();
  orders_.reset();
  orchestrator_.reset();
  snapshots_.reset();
  container_.reset();
  server_->dropConnections();
  ASSERT_TRUE(test::pumpUntilIdle());

  ASSERT_NO_FATAL_FAILURE(startOnline());
  ASSERT_TRUE(pumpFor([&] { return everySavedOrderDelivered(); }));
  expectNothingMoreIsPushed();
  expectEachOrderOnceOnTheServer();
  EXPECT_EQ(server_->pushes().size(), 2u);
}

}  // namespace
}  // namespace sync_fault_scenarios_test
}  // namespace pdv
