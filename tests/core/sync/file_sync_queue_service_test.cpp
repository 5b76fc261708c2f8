// The outgoing queue end to end: real queue files in a temporary HOME, the
// real sync client and the stand-in server over 127.0.0.1, virtual time.

#include "core/sync/queue/file_sync_queue_service.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/app/app_paths.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace file_sync_queue_service_test {
namespace {

namespace fs = std::filesystem;
using standin::PushReply;
using standin::ReceivedPush;

constexpr const char* kTenant = "tenant-1";
constexpr const char* kCrashChildEnv = "PDV_QUEUE_CRASH_CHILD_HOME";

boost::json::object order(const std::string& id, int version) {
  return boost::json::object{{"id", id}, {"version", version}};
}

class FileSyncQueueServiceTest : public test::SyncHarness {
 protected:
  FileSyncQueueServiceTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
    sharedClient_ = std::shared_ptr<SyncClient>(client_.get(), [](SyncClient*) {});
    service_ = makeService();
  }
  ~FileSyncQueueServiceTest() override {
    service_.reset();
    AppPaths::resetForTesting();
  }

  std::shared_ptr<FileSyncQueueService> makeService() {
    auto store = std::make_shared<FileQueueStore>(time_, time_);
    return std::make_shared<FileSyncQueueService>(
        store, sharedClient_, [] { return std::string(kTenant); },
        FileSyncQueueService::Dependencies{.scheduler = time_, .random = [] { return 0.5; }});
  }

  fs::path tenantDir() const { return AppPaths::dataDir() / "sync_queue" / kTenant; }

  std::string enqueue(boost::json::object record, ResourceType resource = ResourceType::orders) {
    return await(service_->enqueue(std::move(record), resource));
  }

  std::vector<std::string> pushedIds() const {
    std::vector<std::string> ids;
    for (const ReceivedPush& push : server_->pushes()) {
      ids.push_back(push.eventId);
    }
    return ids;
  }

  SyncQueueItem itemOf(const std::string& eventId) {
    for (const SyncQueueItem& item : await(service_->getAllItems())) {
      if (item.eventId == eventId) {
        return item;
      }
    }
    throw std::runtime_error("no item " + eventId);
  }

  bool idle() { return !service_->isProcessing(); }

  test::TempHome home_;
  std::shared_ptr<SyncClient> sharedClient_;
  std::shared_ptr<FileSyncQueueService> service_;
};

TEST_F(FileSyncQueueServiceTest, OnlyTheNewestSaveOfARecordIsPushed) {
  service_->initialize();
  const std::string first = enqueue(order("o-1", 1));
  const std::string second = enqueue(order("o-1", 2));
  const std::string third = enqueue(order("o-1", 3));
  // Same id, other resource: a different record.
  const std::string customer = enqueue(order("o-1", 9), ResourceType::customers);
  // No id at all: the item stands for itself.
  const std::string anonymous1 = enqueue(boost::json::object{{"note", "a"}});
  const std::string anonymous2 = enqueue(boost::json::object{{"note", "b"}});
  EXPECT_EQ(std::distance(fs::directory_iterator(tenantDir()), fs::directory_iterator()), 6);

  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 4u && idle(); }));
  EXPECT_EQ(pushedIds(), (std::vector<std::string>{third, customer, anonymous1, anonymous2}));
  EXPECT_EQ(server_->pushes()[0].data.as_array().at(0).at("version").as_int64(), 3);
  for (const std::string& id : {first, second, third, customer}) {
    EXPECT_EQ(itemOf(id).status, SyncItemStatus::synced) << id;
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::info, "Processing 4 items (6 before dedup)"));
  EXPECT_EQ(await(service_->getPendingCount()), 0);
}

TEST_F(FileSyncQueueServiceTest, ABurstOfSavesWhileConnectedCostsOnePass) {
  service_->initialize();
  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(test::pumpUntilIdle());
  for (int version = 1; version <= 3; ++version) {
    enqueue(order("o-2", version));
  }
  EXPECT_TRUE(service_->batchTimerActive());
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 1u && idle(); }));
  EXPECT_EQ(server_->pushes()[0].data.as_array().at(0).at("version").as_int64(), 3);
}

TEST_F(FileSyncQueueServiceTest,
       DroppedConnectionLeavesTheRestPendingAndADuplicateConfirmIsHarmless) {
  // The server holds the second push unanswered and the test drops the line.
  server_->setPushHandler([this](const ReceivedPush&) {
    return server_->pushes().size() == 2 ? PushReply::silence() : PushReply::confirm();
  });
  std::vector<std::string> ids;
  for (int i = 0; i < 4; ++i) {
    ids.push_back(enqueue(order("o-" + std::to_string(i), 1)));
  }
  service_->initialize();
  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 2u; }));
  server_->dropConnections();
  ASSERT_TRUE(pumpFor([&] { return idle() && itemOf(ids[1]).retryCount == 1; }));
  EXPECT_EQ(itemOf(ids[0]).status, SyncItemStatus::synced);
  // The item in flight counts one failed attempt; the ones not reached are
  // untouched.
  EXPECT_EQ(itemOf(ids[1]).status, SyncItemStatus::pending);
  for (int i : {2, 3}) {
    EXPECT_EQ(itemOf(ids[i]).status, SyncItemStatus::pending);
    EXPECT_EQ(itemOf(ids[i]).retryCount, 0);
  }

  server_->setPushHandler(nullptr);
  ASSERT_TRUE(pumpFor([&] { return state() == SyncConnectionState::realtime; }));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 5u && idle(); }));
  EXPECT_EQ(pushedIds(), (std::vector<std::string>{ids[0], ids[1], ids[1], ids[2], ids[3]}));
  for (const std::string& id : ids) {
    EXPECT_EQ(itemOf(id).status, SyncItemStatus::synced);
  }

  // A late confirm for the lost push and a repeated one for a delivered
  // item: nothing moves.
  const SyncQueueItem before = itemOf(ids[1]);
  for (const std::string& id : {ids[1], ids[3], ids[3]}) {
    server_->sendToAll(
        boost::json::object{{"type", "sync"}, {"action", "confirm"}, {"eventId", id}});
  }
  ASSERT_TRUE(test::pumpUntilIdle());
  const SyncQueueItem after = itemOf(ids[1]);
  EXPECT_EQ(after.retryCount, before.retryCount);
  EXPECT_EQ(after.syncedAt, before.syncedAt);
  EXPECT_EQ(server_->pushes().size(), 5u);
}

TEST_F(FileSyncQueueServiceTest, QuickReconnectionNeverRunsTwoPasses) {
  // A connectivity event reopens the socket at once. The first push went out
  // on the old socket and is never answered there: its pass is stuck until
  // the push's time limit while the new connection is already realtime.
  bool hold = true;
  server_->setPushHandler(
      [&hold](const ReceivedPush&) { return hold ? PushReply::silence() : PushReply::confirm(); });
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(enqueue(order("q-" + std::to_string(i), 1)));
  }
  service_->initialize();
  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 1u; }));
  hold = false;
  client_->forceReconnectNow();
  ASSERT_TRUE(pumpFor([&] {
    return server_->upgradeRequests().size() == 2u && state() == SyncConnectionState::realtime;
  }));
  ASSERT_TRUE(pumpFor([&] { return itemOf(ids[2]).status == SyncItemStatus::synced && idle(); }));
  ASSERT_TRUE(test::pumpUntilIdle());

  // The item in flight went out once more after its lost attempt, every
  // other item exactly once, and the lost attempt counted once.
  EXPECT_EQ(pushedIds(), (std::vector<std::string>{ids[0], ids[0], ids[1], ids[2]}));
  EXPECT_EQ(itemOf(ids[0]).status, SyncItemStatus::synced);
  EXPECT_EQ(itemOf(ids[0]).retryCount, 1);
  EXPECT_EQ(itemOf(ids[1]).retryCount, 0);
  EXPECT_EQ(itemOf(ids[2]).retryCount, 0);
}

TEST_F(FileSyncQueueServiceTest, FiveRefusalsParkTheItemUntilTheQuarterHourSweep) {
  server_->setPushHandler([](const ReceivedPush&) { return PushReply::error("recusado"); });
  const std::string id = enqueue(order("o-9", 1));
  service_->initialize();
  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(pumpFor([&] { return itemOf(id).status == SyncItemStatus::failed; }));
  EXPECT_EQ(server_->pushes().size(), 5u);
  const SyncQueueItem failedItem = itemOf(id);
  EXPECT_EQ(failedItem.retryCount, 5);
  EXPECT_EQ(failedItem.lastError, "recusado");
  EXPECT_TRUE(await(service_->hasUrgentFailures()));
  EXPECT_FALSE(service_->retryTimerActive());

  // The sweep gives it one more attempt; the server now takes it.
  server_->setPushHandler(nullptr);
  const auto parkedAt = time_.elapsed();
  ASSERT_TRUE(pumpFor([&] { return itemOf(id).status == SyncItemStatus::synced; }));
  EXPECT_EQ(server_->pushes().size(), 6u);
  const auto waited = time_.elapsed() - parkedAt;
  EXPECT_LE(waited, FileSyncQueueService::kFailedRetryPeriod + std::chrono::seconds(2));
  EXPECT_GE(waited, std::chrono::minutes(1));
}

TEST_F(FileSyncQueueServiceTest, RetryDelayDoublesWithinItsJitterBand) {
  struct Case {
    std::int64_t retryCount;
    double u;
    std::int64_t expectedMs;
  };
  const Case cases[] = {{0, 0.5, 10000},  {1, 0.0, 16000},   {1, 0.999999, 24000}, {5, 0.5, 320000},
                        {6, 0.5, 640000}, {40, 0.5, 640000}, {-3, 0.5, 10000}};
  for (const Case& c : cases) {
    double u = c.u;
    FileSyncQueueService service(std::make_shared<FileQueueStore>(time_, time_), sharedClient_,
                                 [] { return std::string(kTenant); },
                                 {.scheduler = time_, .random = [&u] { return u; }});
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::milliseconds>(service.retryDelayFor(c.retryCount))
            .count(),
        c.expectedMs)
        << c.retryCount << " " << c.u;
  }
}

// The child half of the crash test: queues an order and dies before any
// pass could push it.
TEST_F(FileSyncQueueServiceTest, CrashChildQueuesThenDies) {
  const char* home = std::getenv(kCrashChildEnv);
  if (home == nullptr) {
    GTEST_SKIP() << "runs only as the child of AnItemQueuedBeforeACrashIsPushedOnceAfterRestart";
  }
  AppPaths::resetForTesting();
  setenv("HOME", home, 1);
  AppPaths::init();
  enqueue(order("crash-1", 1));
  std::raise(SIGKILL);
}

TEST_F(FileSyncQueueServiceTest, AnItemQueuedBeforeACrashIsPushedOnceAfterRestart) {
  if (std::getenv(kCrashChildEnv) != nullptr) {
    GTEST_SKIP();
  }
  const test::ChildRun child = test::runSelfToEnd(
      "FileSyncQueueServiceTest.CrashChildQueuesThenDies", {{kCrashChildEnv, home_.path()}});
  ASSERT_FALSE(child.exited) << "child exit code " << child.exitCode << "\n" << child.output;

  // This process is the next start: a fresh store reads the folder.
  service_ = makeService();
  service_->initialize();
  ASSERT_TRUE(connect(/*replay=*/true));
  ASSERT_TRUE(pumpFor([&] { return server_->pushes().size() == 1u && idle(); }));
  EXPECT_EQ(server_->pushes()[0].data.as_array().at(0).at("id").as_string(), "crash-1");
  // A second start finds it delivered and pushes nothing.
  service_ = makeService();
  service_->initialize();
  ASSERT_TRUE(test::pumpUntilIdle());
  time_.advance(std::chrono::seconds(5));
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(server_->pushes().size(), 1u);
  EXPECT_EQ(await(service_->getCountsByStatus()).at(SyncItemStatus::synced), 1);
}

}  // namespace
}  // namespace file_sync_queue_service_test
}  // namespace pdv
