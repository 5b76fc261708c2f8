// Queue files name their own folder and file (tenant id, event id): a
// damaged or planted file must not make the store write outside the queue or
// push an item in another tenant's session.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <filesystem>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/exceptions/database_exception.h"
#include "core/sync/queue/file_queue_store.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace file_queue_store_names_test {
namespace {

namespace fs = std::filesystem;

class FileQueueStoreNamesTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the temporary home is already in place when
  // AppPaths resolves its directories. The destructor body likewise resets AppPaths before that
  // home goes.
  FileQueueStoreNamesTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  ~FileQueueStoreNamesTest() override { AppPaths::resetForTesting(); }

  // Pumps the main loop until the task ends. An exception from the task comes out of this call,
  // which the EXPECT_THROW checks rely on.
  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task));
  }

  static fs::path queue() { return AppPaths::dataDir() / "sync_queue"; }

  // The fixed time of 1700000000 seconds is the 1700000000000 milliseconds seen in the planted
  // file names.
  static SyncQueueItem item(std::string tenantId, std::string eventId) {
    return SyncQueueItem::create({.data = R"({"id":"c-1"})",
                                  .eventId = std::move(eventId),
                                  .resource = "customers",
                                  .tenantId = std::move(tenantId)},
                                 UtcTime{std::chrono::seconds{1700000000}});
  }

  // Writes past the store and its checks. Folder and file name are given apart from the item, so
  // they can disagree with the tenant and event ids inside it. The stream is a temporary, so the
  // file is closed when the statement ends.
  static void plant(const std::string& folder, const std::string& name, const SyncQueueItem& it) {
    fs::create_directories(queue() / folder);
    std::ofstream(queue() / folder / name) << boost::json::serialize(it.toJson());
  }

  test::TempHome home_;
  VirtualTime time_;
};

TEST_F(FileQueueStoreNamesTest, FilesNamingAnotherPlaceAreMovedAsideAndNeverFollowed) {
  // Two levels up from sync_queue/tenant-1 and then into "outside" leads here, which is where the
  // first two items point.
  const fs::path outside = AppPaths::dataDir() / "outside";
  const struct {
    const char* file;
    SyncQueueItem item;
  } bad[] = {
      {"000_1700000000000_a.json", item("tenant-1", "../../outside/evt")},
      {"000_1700000000000_b.json", item(outside.string(), "evt-b")},
      {"000_1700000000000_c.json", item("..", "evt-c")},
      {"000_1700000000000_d.json", item("tenant-1", "")},
      // Readable, but another tenant's: pushing it here would send it in the
      // wrong session.
      {"000_1700000000000_e.json", item("tenant-2", "evt-e")},
  };
  for (const auto& b : bad) {
    plant("tenant-1", b.file, b.item);
  }
  const SyncQueueItem good = item("tenant-1", "evt-good");
  plant("tenant-1", FileQueueStore::fileNameFor(good), good);

  // Created after the planting, so its first question about tenant-1 meets all six files.
  FileQueueStore store(time_, time_);
  EXPECT_EQ(run(store.getPendingCount("tenant-1")), 1);
  // The file naming tenant-2 is not handed over to that tenant either.
  EXPECT_EQ(run(store.getPendingCount("tenant-2")), 0);
  for (const auto& b : bad) {
    EXPECT_TRUE(fs::exists(queue() / "tenant-1" / FileQueueStore::kUnreadableFolder / b.file))
        << b.file;
  }
  // Makes the store write after it has met the bad files; the checks below then show that no
  // folder appeared at the places they named.
  run(store.markAsSynced("evt-good"));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(queue() / "tenant-2"));
}

TEST_F(FileQueueStoreNamesTest, EnqueueRefusesIdsThatAreNotPlainNames) {
  FileQueueStore store(time_, time_);
  // In turn: a climb out of the queue, an absolute path, an empty tenant, a separator inside an
  // event id, and a bare parent reference.
  const struct {
    const char* tenantId;
    const char* eventId;
  } cases[] = {
      {"../x", "evt"}, {"/tmp", "evt"}, {"", "evt"}, {"tenant-1", "a/b"}, {"tenant-1", ".."}};
  for (const auto& c : cases) {
    EXPECT_THROW(run(store.enqueue("{}", c.eventId, "customers", c.tenantId)), DatabaseException)
        << c.tenantId << " " << c.eventId;
  }
  // This is where "../x" would lead from the sync_queue folder.
  EXPECT_FALSE(fs::exists(AppPaths::dataDir() / "x"));
  EXPECT_EQ(run(store.getAllItems("tenant-1")).size(), 0u);
}

}  // namespace
}  // namespace file_queue_store_names_test
}  // namespace pdv
