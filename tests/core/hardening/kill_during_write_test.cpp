// Writers killed with SIGKILL at random moments, again and again: a child
// process loops writing new states of one file kind into a temporary HOME
// and notes each state once its write call has returned; the parent kills it
// after a random delay, checks that a fresh reader finds the last noted
// state or the one after it (whole, never a mix, never empty) and that no
// queued change that was noted is lost, then starts the next child on the
// same files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/store/preferences_store.h"
#include "core/sync/queue/file_queue_store.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace kill_during_write_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildEnv = "PDV_KILL_WRITER_CHILD";
constexpr const char* kTenant = "tenant-1";
constexpr std::size_t kProducts = 40;
constexpr const char* kStateKey = "hardening_state";

fs::path reportFile() {
  return AppPaths::homeDirectory() / "written.log";
}

// Appends one line with a plain write(2): the bytes are in the kernel once
// the call returns, so a SIGKILL right after cannot lose them.
void report(const std::string& line) {
  static const int fd =
      ::open(reportFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const std::string text = line + "\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::vector<std::string> reports() {
  std::vector<std::string> lines;
  std::ifstream in(reportFile());
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The last "<tag> <n>" line, or none.
std::optional<long> lastReported(const std::vector<std::string>& lines, char tag) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (!it->empty() && (*it)[0] == tag) {
      return std::stol(it->substr(2));
    }
  }
  return std::nullopt;
}

// ---- Snapshot files: the catalog, every product named after its state ----

void loadCatalog(StoreRegistry& registry) {
  VirtualTime time;
  DataChangeNotifier bus;
  auto loader = CacheSnapshotService::create(registry, kTenant, bus, time, time, nullptr);
  test::runToCompletion(loader->loadFromCache());
}

// The state every loaded product carries; 0 for an empty store. Fails the
// test for a mix of states.
long catalogState(const StoreRegistry& registry) {
  std::set<std::string> names;
  for (const auto& product : registry.products.all()) {
    names.insert(product->name);
  }
  if (names.empty()) {
    return 0;
  }
  EXPECT_EQ(names.size(), 1u) << "products of different writes in one file";
  EXPECT_EQ(registry.products.length(), kProducts);
  return std::stol(names.begin()->substr(1));
}

void snapshotChild() {
  StoreRegistry registry;
  loadCatalog(registry);
  long state = catalogState(registry);
  VirtualTime time;
  DataChangeNotifier bus;
  auto service = CacheSnapshotService::create(registry, kTenant, bus, time, time, nullptr);
  test::TenantFixture fixture;
  while (true) {
    ++state;
    for (std::size_t i = 0; i < kProducts; ++i) {
      boost::json::object row = fixture.product;
      row["id"] = "prod-" + std::to_string(i);
      row["tenant_id"] = kTenant;
      row["name"] = "v" + std::to_string(state);
      registry.products.upsert(ProductModel::fromJson(row));
    }
    test::runToCompletion(service->flushGroup("catalog"));
    report("W " + std::to_string(state));
  }
}

void snapshotVerify(const std::vector<std::string>& lines) {
  StoreRegistry registry;
  loadCatalog(registry);
  const long found = catalogState(registry);
  const long last = lastReported(lines, 'W').value_or(0);
  EXPECT_TRUE(found == last || found == last + 1) << "found " << found << ", last written " << last;
}

// ---- Preferences: one text whose every byte depends on the state ----

fs::path preferencesFile() {
  return AppPaths::dataDir() / PreferencesStore::kFileName;
}

std::string stateText(long state) {
  return std::to_string(state) + ":" + std::string(16384, static_cast<char>('a' + state % 26));
}

long preferencesState() {
  auto store = PreferencesStore::open(preferencesFile());
  const auto text = store->getString(kStateKey);
  if (!text) {
    return 0;
  }
  const long state = std::stol(*text);
  EXPECT_EQ(*text, stateText(state));
  return state;
}

void preferencesChild() {
  long state = preferencesState();
  auto store = PreferencesStore::open(preferencesFile());
  while (true) {
    ++state;
    store->setString(kStateKey, stateText(state));
    report("W " + std::to_string(state));
  }
}

void preferencesVerify(const std::vector<std::string>& lines) {
  const long found = preferencesState();
  const long last = lastReported(lines, 'W').value_or(0);
  EXPECT_TRUE(found == last || found == last + 1) << "found " << found << ", last written " << last;
}

// ---- Outgoing queue: new items, and the previous item marked synced ----

std::string eventOf(long n) {
  return "ev-" + std::to_string(n);
}

std::string payloadOf(long n) {
  return R"({"id":"rec-)" + std::to_string(n) + R"(","note":")" + std::string(2048, 'q') + "\"}";
}

void queueChild() {
  VirtualTime time;
  FileQueueStore store(time, time);
  const SyncStatusCounts counts = test::runToCompletion(store.getCountsByStatus(kTenant));
  long next = 0;
  for (const auto& [status, count] : counts) {
    next += static_cast<long>(count);
  }
  while (true) {
    test::runToCompletion(store.enqueue(payloadOf(next), eventOf(next), "orders", kTenant));
    report("E " + std::to_string(next));
    if (next > 0) {
      test::runToCompletion(store.markAsSynced(eventOf(next - 1)));
      report("S " + std::to_string(next - 1));
    }
    ++next;
  }
}

void queueVerify(const std::vector<std::string>& lines) {
  VirtualTime time;
  FileQueueStore store(time, time);
  test::runToCompletion(store.ensureIndex());
  for (const std::string& line : lines) {
    const long n = std::stol(line.substr(2));
    const auto status = store.statusOf(eventOf(n));
    ASSERT_TRUE(status.has_value()) << "queued item lost: " << line;
    if (line[0] == 'S') {
      EXPECT_EQ(*status, SyncItemStatus::synced) << line;
    }
  }
  // Whatever is still pending reads back whole.
  for (const SyncQueueItem& item : test::runToCompletion(store.getPendingItems(kTenant))) {
    EXPECT_EQ(item.data, payloadOf(std::stol(item.eventId.substr(3)))) << item.eventId;
  }
  EXPECT_FALSE(fs::exists(store.root() / kTenant / FileQueueStore::kUnreadableFolder))
      << "a file the queue wrote became unreadable";
}

struct Writer {
  const char* name;
  void (*childLoop)();
  void (*verify)(const std::vector<std::string>&);
};

const Writer kWriters[] = {
    {"snapshot", &snapshotChild, &snapshotVerify},
    {"preferences", &preferencesChild, &preferencesVerify},
    {"queue", &queueChild, &queueVerify},
};

const Writer& writerNamed(const std::string& name) {
  for (const Writer& writer : kWriters) {
    if (name == writer.name) {
      return writer;
    }
  }
  throw std::invalid_argument("no writer " + name);
}

// The child: HOME is the parent's temporary home; loops until killed.
TEST(KillDuringWriteChild, WritesUntilKilled) {
  const char* writer = std::getenv(kChildEnv);
  if (writer == nullptr) {
    GTEST_SKIP() << "runs only as the child of KillDuringWriteTest";
  }
  AppPaths::resetForTesting();
  AppPaths::init();
  writerNamed(writer).childLoop();
}

class KillDuringWriteTest : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    if (std::getenv(kChildEnv) != nullptr) {
      GTEST_SKIP();
    }
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  void TearDown() override { AppPaths::resetForTesting(); }

  test::TempHome home_;
};

TEST_P(KillDuringWriteTest, EveryRestartFindsTheLastCompleteState) {
  const Writer& writer = GetParam();
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delayUs(0, 12000);
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    const std::size_t before = reports().size();
    const pid_t child =
        test::spawnSelf("KillDuringWriteChild.WritesUntilKilled", {{kChildEnv, writer.name}});
    // Kill only once this start has written something: every round then
    // interrupts a write loop, not a start-up. Then a random moment of it.
    test::pumpUntil([&] { return reports().size() > before; });
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    const test::ChildRun run = test::killAndReap(child);
    ASSERT_EQ(run.signal, SIGKILL) << "the child ended by itself with " << run.exitCode;
    ASSERT_GT(reports().size(), before) << "round " << round << ": the child wrote nothing";
    writer.verify(reports());
    if (HasFailure()) {
      FAIL() << "after round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, KillDuringWriteTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kill_during_write_test
}  // namespace pdv
