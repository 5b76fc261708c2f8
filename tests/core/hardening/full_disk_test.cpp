// Writes that run out of room. Without root there is no small file system
// to fill, so a child process lowers its own file-size limit (RLIMIT_FSIZE)
// and ignores SIGXFSZ: every write past the limit then fails with EFBIG, as
// on a full disk. Each writer must report the failure to its caller, keep
// the previous file byte for byte, leave no temporary file behind, and work
// again once there is room.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/exceptions/database_exception.h"
#include "core/store/preferences_store.h"
#include "core/sync/queue/file_queue_store.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace full_disk_test {
namespace {

namespace fs = std::filesystem;

// Set only for the child process. Its value names the writer to run, and its presence tells the
// tests which side they are on.
constexpr const char* kChildEnv = "PDV_FULL_DISK_CHILD";
constexpr const char* kTenant = "tenant-1";
// 32768 bytes: each test's first file must fit below this and its later write must exceed it.
constexpr rlim_t kRoom = 32 * 1024;

// Lowers (or restores) the soft limit only, so room can come back.
void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  limit.rlim_cur = bytes;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void restoreRoom() {
  // Raising the soft limit this far works only while the hard limit is unlimited too; otherwise
  // setrlimit fails and the assertion reports it.
  limitFileSize(RLIM_INFINITY);
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

bool isFileTooLarge(const std::exception_ptr& error) {
  try {
    // The pointer must not be null; rethrowing a null one is undefined.
    std::rethrow_exception(error);
  } catch (const fs::filesystem_error& e) {
    return e.code() == std::errc::file_too_large;
  } catch (...) {
    return false;
  }
}

void fillProducts(StoreRegistry& registry, std::size_t count) {
  test::TenantFixture fixture;
  for (std::size_t i = 0; i < count; ++i) {
    boost::json::object row = fixture.product;
    // Ids start at 0 on each call, so filling 200 after 3 replaces the first three and leaves 200
    // products, not 203.
    row["id"] = "prod-" + std::to_string(i);
    row["tenant_id"] = kTenant;
    registry.products.upsert(ProductModel::fromJson(row));
  }
}

void snapshotRunsOutOfRoom() {
  VirtualTime time;
  DataChangeNotifier bus;
  StoreRegistry registry;
  fillProducts(registry, 3);
  auto service = CacheSnapshotService::create(registry, kTenant, bus, time, time, nullptr);
  test::runToCompletion(service->flushGroup("catalog"));
  const fs::path dir = service->tenantDirectory();
  const std::string before = test::readFile(dir / "catalog.json");
  // Together with the size check after the second fill, this proves that the limit lies between
  // the old and the new snapshot.
  ASSERT_LT(before.size(), kRoom);

  fillProducts(registry, 200);
  ASSERT_GT(service->snapshotText(0).size(), kRoom);
  limitFileSize(kRoom);
  test::LogCapture logs;
  // A failed flush does not throw: the task completes and the warning in the log is the report.
  test::runToCompletion(service->flushGroup("catalog"));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache flush failed for catalog"));
  EXPECT_EQ(test::readFile(dir / "catalog.json"), before);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"catalog.json"});
  StoreRegistry loaded;
  test::runToCompletion(
      CacheSnapshotService::create(loaded, kTenant, bus, time, time, nullptr)->loadFromCache());
  EXPECT_EQ(loaded.products.length(), 3u);

  // With room again the next write lands.
  restoreRoom();
  test::runToCompletion(service->flushGroup("catalog"));
  StoreRegistry reloaded;
  test::runToCompletion(
      CacheSnapshotService::create(reloaded, kTenant, bus, time, time, nullptr)->loadFromCache());
  EXPECT_EQ(reloaded.products.length(), 200u);
}

void queueRunsOutOfRoom() {
  VirtualTime time;
  FileQueueStore store(time, time);
  test::runToCompletion(store.enqueue(R"({"id":"small"})", "ev-small", "orders", kTenant));
  const fs::path dir = store.root() / kTenant;
  const std::vector<std::string> before = namesIn(dir);

  limitFileSize(kRoom);
  // The note alone is kRoom characters, so the item passes the limit whatever the queue wraps
  // around it.
  const std::string big = R"({"id":"big","note":")" + std::string(kRoom, 'x') + "\"}";
  try {
    test::runToCompletion(store.enqueue(big, "ev-big", "orders", kTenant));
    ADD_FAILURE() << "an enqueue that could not be written claimed success";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
    EXPECT_EQ(e.message(), "Falha ao salvar SyncQueueItem");
    EXPECT_TRUE(isFileTooLarge(e.cause()));
  }
  // The refused item must be absent from memory as well as from disk, or it would count as pending
  // until the next restart.
  EXPECT_FALSE(store.statusOf("ev-big").has_value());
  EXPECT_EQ(namesIn(dir), before);
  EXPECT_EQ(test::runToCompletion(store.getPendingCount(kTenant)), 1);

  // A restart finds only what was really queued; with room the item goes in.
  restoreRoom();
  FileQueueStore restarted(time, time);
  EXPECT_EQ(test::runToCompletion(restarted.getPendingCount(kTenant)), 1);
  test::runToCompletion(restarted.enqueue(big, "ev-big", "orders", kTenant));
  EXPECT_EQ(test::runToCompletion(restarted.getPendingCount(kTenant)), 2);
}

void preferencesRunOutOfRoom() {
  const fs::path file = AppPaths::dataDir() / PreferencesStore::kFileName;
  auto store = PreferencesStore::open(file);
  store->setString("active_store_id", "store-1");
  const std::string before = test::readFile(file);

  limitFileSize(kRoom);
  try {
    store->setString("auth_user_data", std::string(kRoom, 'u'));
    ADD_FAILURE() << "a preference that could not be written claimed success";
  } catch (...) {
    EXPECT_TRUE(isFileTooLarge(std::current_exception()));
  }
  // The store must drop the value it could not write, so that memory and file still agree.
  EXPECT_FALSE(store->contains("auth_user_data"));
  EXPECT_EQ(store->getString("active_store_id"), "store-1");
  EXPECT_EQ(test::readFile(file), before);
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{PreferencesStore::kFileName});

  restoreRoom();
  // This write rewrites the file, and fits only if the oversized value is really gone or there is
  // room again; reopening proves that it landed.
  store->setBool("order_confirm_before_finish", true);
  EXPECT_EQ(PreferencesStore::open(file)->getBool("order_confirm_before_finish"), true);
}

struct Writer {
  const char* name;
  void (*run)();
};

const Writer kWriters[] = {
    {"snapshot", &snapshotRunsOutOfRoom},
    {"queue", &queueRunsOutOfRoom},
    {"preferences", &preferencesRunOutOfRoom},
};

// Does the work for FullDiskTest in a process of its own, so the lowered limit and ignored signal
// never touch the other tests. In a normal run the variable is unset and the test skips.
TEST(FullDiskChild, Runs) {
  const char* name = std::getenv(kChildEnv);
  if (name == nullptr) {
    GTEST_SKIP() << "runs only as the child of FullDiskTest";
  }
  // By default SIGXFSZ ends the process at the first write past the limit; ignored, it lets the
  // write return an error the writer can handle.
  std::signal(SIGXFSZ, SIG_IGN);
  AppPaths::resetForTesting();
  AppPaths::init();
  for (const Writer& writer : kWriters) {
    if (std::string(name) == writer.name) {
      writer.run();
      return;
    }
  }
  FAIL() << "no writer " << name;
}

class FullDiskTest : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    // Keeps a child from starting children of its own.
    if (std::getenv(kChildEnv) != nullptr) {
      GTEST_SKIP();
    }
  }
  test::TempHome home_;
};

TEST_P(FullDiskTest, AFailedWriteIsReportedAndKeepsThePreviousFile) {
  const test::ChildRun run =
      test::runSelfToEnd("FullDiskChild.Runs", {{kChildEnv, GetParam().name}});
  EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
  // A skipped test also exits with 0. Without this check, a child that never received its variable
  // would pass without writing anything.
  EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace full_disk_test
}  // namespace pdv
