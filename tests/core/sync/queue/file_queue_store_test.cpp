/*
 * Runs the file-backed queue store on a temporary data directory and a virtual clock, checking
 * both its answers and the files it leaves. Items get in through the store's own enqueue, or as
 * files written straight into the tenant's folder to stand for an earlier run. Such files are
 * written before the store's first question, or a new store is made afterwards, so that they are
 * read from disk. The clock moves only when a test advances it, so items queued in a row share one
 * tick. AppPaths is global state, reset and initialised around each test.
 */
#include "core/sync/queue/file_queue_store.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <filesystem>
#include <fstream>

#include "base/crypto/uuid.h"
#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace file_queue_store_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTenant = "tenant-1";

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the files directly in `dir`, temporary ones included, but does not go into subfolders, so
// items moved aside are not counted. A missing directory throws.
std::size_t filesIn(const fs::path& dir) {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    n += entry.is_regular_file() ? 1 : 0;
  }
  return n;
}

class FileQueueStoreTest : public ::testing::Test {
 protected:
  // `store_` is built by its member initialiser before this body runs, so the store's constructor
  // must work before AppPaths is initialised and before the clock is set.
  FileQueueStoreTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
    // The 123 milliseconds make the expected file name stamp 1700000000123, which shows that the
    // names carry milliseconds and not whole seconds.
    time_.setNowUtc(UtcDateTimeConverter::fromJson("2023-11-14T22:13:20.123Z"));
  }
  ~FileQueueStoreTest() override { AppPaths::resetForTesting(); }

  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task));
  }

  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  fs::path dir() const { return AppPaths::dataDir() / "sync_queue" / kTenant; }

  // Queues under a fresh event id and returns it, since the tests find the item and its file by
  // that id. A refusal by the store comes out as its exception.
  std::string add(const std::string& resource, std::string payload = R"({"id":"r"})") {
    std::string id = uuidV4();
    run(store_->enqueue(std::move(payload), id, resource, kTenant));
    return id;
  }

  // An item file written behind the store's back (a previous run's).
  void plant(SyncQueueItem item) {
    fs::create_directories(dir());
    std::ofstream(dir() / FileQueueStore::fileNameFor(item))
        << boost::json::serialize(item.toJson());
  }

  // Builds an item in memory only; `plant` puts it on disk. The status is set directly, without
  // the stamps such as `syncedAt`, so a test that needs one adds it itself.
  SyncQueueItem item(SyncItemStatus status, UtcTime created, std::string resource = "customers") {
    SyncQueueItem it = SyncQueueItem::create(
        {.data = "{}", .eventId = uuidV4(), .resource = std::move(resource), .tenantId = kTenant},
        created);
    it.status = status;
    return it;
  }

  test::TempHome home_;
  // Must be declared before `store_`, whose initialiser uses it.
  VirtualTime time_;
  std::unique_ptr<FileQueueStore> store_ = std::make_unique<FileQueueStore>(time_, time_);
};

TEST_F(FileQueueStoreTest, FileNamesAndContentFollowTheQueueLayout) {
  const std::string order = add("orders", R"({"id":"o-1"})");
  const std::string customer = add("customers");
  // The leading number is the priority: 100 for orders, 000 for customers.
  const fs::path orderFile = dir() / ("100_1700000000123_" + order + ".json");
  ASSERT_TRUE(fs::exists(orderFile));
  // Queued in the same clock tick: a microsecond later, same millisecond.
  EXPECT_TRUE(fs::exists(dir() / ("000_1700000000123_" + customer + ".json")));
  EXPECT_FALSE(fs::exists(fs::path(orderFile.string() + ".tmp")));

  const boost::json::object json = boost::json::parse(slurp(orderFile)).as_object();
  std::vector<std::string> keys;
  for (const auto& kv : json) {
    keys.emplace_back(kv.key());
  }
  // The comparison covers the order of the keys as well as their names, and shows that a new item
  // carries no empty optional fields.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "tenantId", "resource", "data", "eventId",
                                            "retryCount", "createdAt", "priority", "status"}));
  // The payload is kept as a string holding JSON, not as a nested object.
  EXPECT_EQ(json.at("data"), R"({"id":"o-1"})");
  EXPECT_EQ(json.at("createdAt"), "2023-11-14T22:13:20.123Z");
}

// The three names share one priority and one millisecond and end in random ids, so sorting by name
// could not give the order back. It has to come from the finer creation time inside the files.
TEST_F(FileQueueStoreTest, ItemsQueuedInOneClockTickKeepTheirOrderAcrossARestart) {
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(add("customers"));
  }
  store_ = std::make_unique<FileQueueStore>(time_, time_);
  std::vector<std::string> read;
  for (const SyncQueueItem& it : run(store_->getPendingItems(kTenant))) {
    read.push_back(it.eventId);
  }
  EXPECT_EQ(read, ids);
}

TEST_F(FileQueueStoreTest, PayloadLimitAndFullQueue) {
  // The two quotes added below bring the payload to exactly the limit, and the extra x in the
  // second call puts it one byte over.
  const std::string exact(FileQueueStore::kMaxPayloadBytes - 2, 'x');
  add("customers", "\"" + exact + "\"");
  try {
    add("customers", "\"" + exact + "x\"");
    ADD_FAILURE() << "accepted";
  } catch (const SyncQueueRejectedException& e) {
    EXPECT_EQ(e.code(), SyncQueueRejectedException::kPayloadTooLarge);
  }
  // The refused payload left no file behind.
  EXPECT_EQ(filesIn(dir()), 1u);

  // 5000 pending items from an earlier run: full for customers, not for
  // orders.
  for (int i = 1; i < FileQueueStore::kMaxFilesPerTenant; ++i) {
    plant(item(SyncItemStatus::pending, now()));
  }
  // The earlier store has already worked with this tenant, so a new one is made to read the
  // planted files.
  store_ = std::make_unique<FileQueueStore>(time_, time_);
  test::LogCapture logs;
  EXPECT_THROW(add("customers"), SyncQueueRejectedException);
  EXPECT_TRUE(logs.contains(spdlog::level::err, "enqueue rejected: "));
  EXPECT_NO_THROW(add("orders"));
  EXPECT_NO_THROW(add("fiscal-documents"));
  // 5000 plus the order and the fiscal document; the refused customer item is not counted.
  EXPECT_EQ(run(store_->getPendingCount(kTenant)), 5002);
}

TEST_F(FileQueueStoreTest, UnreadableFilesAreMovedAsideNeverDeleted) {
  const std::string good = add("orders");
  // Three ways to be unreadable: not JSON at all, JSON that is not an object, and an object
  // without its status.
  const struct {
    const char* name;
    const char* content;
  } bad[] = {
      {"100_0000000000001_not-json.json", "{oops"},
      {"100_0000000000002_array.json", "[]"},
      {"100_0000000000003_no-status.json",
       R"({"id":"x","tenantId":"tenant-1","resource":"orders","data":"{}","eventId":"e",)"
       R"("retryCount":0,"createdAt":"2023-01-01T00:00:00Z","priority":100})"},
  };
  for (const auto& b : bad) {
    std::ofstream(dir() / b.name) << b.content;
  }
  store_ = std::make_unique<FileQueueStore>(time_, time_);
  test::LogCapture logs;
  // This first question makes the new store read the folder, and the bad files are moved during
  // that read.
  EXPECT_EQ(run(store_->getPendingCount(kTenant)), 1);
  for (const auto& b : bad) {
    EXPECT_FALSE(fs::exists(dir() / b.name)) << b.name;
    EXPECT_EQ(slurp(dir() / FileQueueStore::kUnreadableFolder / b.name), b.content) << b.name;
    EXPECT_TRUE(logs.contains(spdlog::level::warn,
                              "Skipping corrupt sync queue file: " + (dir() / b.name).string()));
  }
  // Long after, a cleanup still leaves them where they were put.
  time_.advance(30 * 24h);
  run(store_->cleanupOldSyncedItems(kTenant));
  EXPECT_EQ(filesIn(dir() / FileQueueStore::kUnreadableFolder), 3u);
  // The order is also 30 days old by now, but it was never delivered, so the cleanup keeps it.
  EXPECT_EQ(run(store_->getPendingItems(kTenant)).front().eventId, good);
}

TEST_F(FileQueueStoreTest, CleanupAgesSyncedItemsRemovesStaleTempFilesAndKeepsUndelivered) {
  const UtcTime now = this->now();
  // `old` and `recent` were created at the same moment and differ only in `syncedAt`, one second
  // on each side of seven days. The age therefore counts from delivery, not from creation.
  SyncQueueItem old = item(SyncItemStatus::synced, now - 10 * 24h);
  old.syncedAt = IsoDateTime::utc(now - 7 * 24h - 1s);
  SyncQueueItem recent = item(SyncItemStatus::synced, now - 10 * 24h);
  recent.syncedAt = IsoDateTime::utc(now - 7 * 24h + 1s);
  // Synced but without a delivery time, so its age is unknown and it stays, however long ago it
  // was created.
  SyncQueueItem noStamp = item(SyncItemStatus::synced, now - 30 * 24h);
  SyncQueueItem oldFailed = item(SyncItemStatus::failed, now - 30 * 24h);
  for (const SyncQueueItem& it : {old, recent, noStamp, oldFailed}) {
    plant(it);
  }
  // File times come from the real file clock, not from the virtual one. The fresh file is only 30
  // seconds old, which leaves room for a slow run.
  const auto fileNow = fs::file_time_type::clock::now();
  std::ofstream(dir() / "a.json.tmp") << "{";
  fs::last_write_time(dir() / "a.json.tmp", fileNow - 61s);
  std::ofstream(dir() / "b.json.tmp") << "{";
  fs::last_write_time(dir() / "b.json.tmp", fileNow - 30s);

  // One is the old synced item and the other the stale temporary file.
  EXPECT_EQ(run(store_->cleanupOldSyncedItems(kTenant)), 2);
  EXPECT_FALSE(fs::exists(dir() / FileQueueStore::fileNameFor(old)));
  EXPECT_FALSE(fs::exists(dir() / "a.json.tmp"));
  EXPECT_TRUE(fs::exists(dir() / "b.json.tmp"));
  for (const SyncQueueItem& it : {recent, noStamp, oldFailed}) {
    EXPECT_TRUE(fs::exists(dir() / FileQueueStore::fileNameFor(it))) << it.eventId;
  }
}

// With 5003 files the queue is over its cap, but only two may go. The 5001 left are still above
// 5000, because pending and resolved items are never removed to make room.
TEST_F(FileQueueStoreTest, CapRemovesOnlyDeliveredOrDiscardedItems) {
  const UtcTime now = this->now();
  // Recent enough that age cannot be the reason for the removal.
  SyncQueueItem synced = item(SyncItemStatus::synced, now - 2h);
  SyncQueueItem discarded = item(SyncItemStatus::discarded, now - 1h);
  plant(synced);
  plant(discarded);
  for (int i = 0; i < 5001; ++i) {
    plant(item(i % 2 ? SyncItemStatus::pending : SyncItemStatus::resolved, now));
  }
  EXPECT_EQ(run(store_->cleanupOldSyncedItems(kTenant)), 2);
  EXPECT_EQ(filesIn(dir()), 5001u);
  const SyncStatusCounts counts = run(store_->getCountsByStatus(kTenant));
  EXPECT_EQ(counts.at(SyncItemStatus::synced) + counts.at(SyncItemStatus::discarded), 0);
}

TEST_F(FileQueueStoreTest, ChangesOfItemsAndTheirNotifications) {
  // The four changes below happen within one tick of the virtual clock and must arrive as a single
  // event once the coalescing time has passed.
  int events = 0;
  Subscription sub = store_->changes().listen([&events] { ++events; });
  const std::string a = add("orders");
  const std::string b = add("cashier-movements");
  run(store_->recordFailedAttempt(a, "sem rede"));
  run(store_->markAsFailed(b));
  EXPECT_TRUE(run(store_->hasUrgentFailures(kTenant)));
  time_.advance(FileQueueStore::kChangeCoalescing);
  EXPECT_TRUE(test::pumpUntilIdle());
  EXPECT_EQ(events, 1);

  // The file of `a` is deleted by hand: the next change drops the entry.
  fs::remove(dir() / FileQueueStore::fileNameFor(run(store_->getPendingItems(kTenant)).front()));
  run(store_->markAsSynced(a));
  EXPECT_EQ(store_->statusOf(a), std::nullopt);
  // Only the file of `b` is left: marking `a` as synced did not write its file again.
  EXPECT_EQ(filesIn(dir()), 1u);

  run(store_->requeueForAutoRetry(b));
  SyncQueueItem requeued = run(store_->getPendingItems(kTenant)).front();
  // No attempt was recorded for `b`, so the 4 comes from failing and requeuing it, not from
  // counting attempts.
  EXPECT_EQ(requeued.retryCount, 4);
  EXPECT_FALSE(requeued.failedAt.has_value());
  EXPECT_EQ(run(store_->getLowestRetryCount(kTenant)), 4);
  run(store_->markAsResolved(b, "feito à mão"));
  const SyncQueueItem resolved = run(store_->getAllItems(kTenant)).front();
  // No name was passed to markAsResolved, so the default one is stored.
  EXPECT_EQ(resolved.resolvedBy, "usuário");
  EXPECT_EQ(resolved.resolutionNote, "feito à mão");

  // Forgetting the tenant empties memory only; the next question rereads.
  store_->clearTenant(kTenant);
  // statusOf answers from memory alone, so it knows nothing until another question has loaded the
  // tenant again.
  EXPECT_EQ(store_->statusOf(b), std::nullopt);
  EXPECT_EQ(run(store_->getCountsByStatus(kTenant)).at(SyncItemStatus::resolved), 1);
}

// The operator screens list a status by itself: the discarded and resolved
// items past the 500 oldest of the queue are still all there, and a
// resolution names whoever resolved it.
TEST_F(FileQueueStoreTest, ItemsOfOneStatusAreAllListedWhateverTheQueueHoldsBeforeThem) {
  // The 500 synced items fill the first half second, the discarded ones follow at 10 to 12 seconds
  // and the failed one at 20, so the last four lie past the first 500.
  const UtcTime start = now() - std::chrono::hours(1);
  for (int i = 0; i < 500; ++i) {
    plant(item(SyncItemStatus::synced, start + std::chrono::milliseconds(i)));
  }
  std::vector<std::string> discarded;
  for (int i = 0; i < 3; ++i) {
    SyncQueueItem late = item(SyncItemStatus::discarded, start + std::chrono::seconds(10 + i));
    discarded.push_back(late.eventId);
    plant(late);
  }
  SyncQueueItem failed = item(SyncItemStatus::failed, start + std::chrono::seconds(20), "orders");
  plant(failed);
  run(store_->buildIndex());

  // The queue holds 504 items, but this list stops at 500 and so contains none of the discarded
  // ones.
  EXPECT_EQ(run(store_->getAllItems(kTenant)).size(), 500u);
  const auto listed = run(store_->getItemsByStatus(SyncItemStatus::discarded, kTenant));
  ASSERT_EQ(listed.size(), 3u) << "as many as the discarded count";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].eventId, discarded[i]) << "oldest first";
  }
  EXPECT_TRUE(run(store_->getItemsByStatus(SyncItemStatus::resolved, kTenant)).empty());

  run(store_->markAsResolved(failed.eventId, "", "Ana Souza"));
  const auto resolved = run(store_->getItemsByStatus(SyncItemStatus::resolved, kTenant));
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0].resolvedBy, "Ana Souza");
  EXPECT_EQ(resolved[0].resolutionNote, "") << "an empty note is kept empty";
  EXPECT_EQ(run(store_->getCountsByStatus(kTenant)).at(SyncItemStatus::resolved), 1);
}

TEST_F(FileQueueStoreTest, WithoutADataDirectoryEveryOperationFails) {
  // Undoes the fixture's initialisation, leaving the new store without a data directory.
  AppPaths::resetForTesting();
  store_ = std::make_unique<FileQueueStore>(time_, time_);
  // A read lets the logic_error through as it is, while the enqueue below reports the same
  // condition as a DatabaseException with the save-failed code.
  EXPECT_THROW(run(store_->getPendingCount(kTenant)), std::logic_error);
  try {
    add("orders");
    ADD_FAILURE() << "accepted";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
  }
}

}  // namespace
}  // namespace file_queue_store_test
}  // namespace pdv
