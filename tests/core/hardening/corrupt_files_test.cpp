// Damaged files at start-up: the same table of damage (empty, cut in half,
// random bytes, JSON that is not an object, huge numbers, deep nesting, …)
// laid over a snapshot file, a queue item and the preferences file. The
// readers never crash: an unreadable snapshot group counts as missing, an
// unreadable queue item is moved aside, unreadable preferences are moved
// aside and start empty. Files that parse but hold the wrong shape get the
// treatment of their kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/app/preferences_recovery.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/queue/file_queue_store.h"
#include "tests/core/app_data_home.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace corrupt_files_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTenant = "tenant-1";

void writeText(const fs::path& path, const std::string& text) {
  // Damaged files may be written into folders that no writer has made yet.
  fs::create_directories(path.parent_path());
  // Binary mode keeps the damage byte for byte. The temporary stream closes at the end of the
  // statement, so the text is on file before a reader opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
  // The value 1 sits in the middle: depth 2 with square brackets gives [[1]], and with the object
  // opener {"a":{"a":1}}.
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) {
    text += open;
  }
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) {
    text += close;
  }
  return text;
}

std::string randomBytes(std::size_t size) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(42);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() & 0xff);
  }
  return bytes;
}

// Damage that no reader may take for data; made from a valid file's text.
struct Damage {
  const char* name;
  // Gets the text of a valid file; makers that build their damage from nothing ignore it.
  std::function<std::string(const std::string& valid)> make;
};

// Three tests share this table, so an entry must be unreadable as a snapshot, as a queue item and
// as preferences alike. Some entries are well-formed JSON and fail only because the top level is
// not an object. The valid text must have at least 8 characters, since substr(8) throws on a
// shorter one.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"cut in half", [](const std::string& v) { return v.substr(0, v.size() / 2); }},
      {"cut before the last brace", [](const std::string& v) { return v.substr(0, v.size() - 1); }},
      {"random bytes", [](const std::string&) { return randomBytes(4096); }},
      {"NUL inside", [](const std::string& v) { return v.substr(0, 8) + '\0' + v.substr(8); }},
      {"garbage after the object", [](const std::string& v) { return v + "}{"; }},
      {"JSON array", [](const std::string&) { return std::string(R"([{"id":"x"}])"); }},
      {"JSON text", [](const std::string&) { return std::string(R"("preferences")"); }},
      {"JSON null", [](const std::string&) { return std::string("null"); }},
      {"huge number", [](const std::string&) { return std::string("1e999999"); }},
      {"huge integer", [](const std::string&) { return std::string(400, '9'); }},
      {"deep arrays", [](const std::string&) { return nested(100000, "[", "]"); }},
      {"deep objects", [](const std::string&) { return nested(5000, R"({"a":)", "}"); }},
      {"unclosed arrays", [](const std::string&) { return std::string(100000, '['); }},
  };
  return table;
}

class CorruptFilesTest : public ::testing::Test {
 protected:
  // A fresh HOME for each case of a table.
  using Home = test::AppDataHome;

  std::shared_ptr<CacheSnapshotService> snapshots(StoreRegistry& registry,
                                                  std::shared_ptr<PreferencesService> prefs) {
    // Each service is bound to the registry passed in, so a test that loads into a new registry
    // sees only what came from disk.
    return CacheSnapshotService::create(registry, kTenant, bus_, time_, time_, std::move(prefs));
  }

  // Writes a catalog of 3 products and 2 customers; returns the catalog text.
  std::string writeSnapshots() {
    // The registry is local: once this returns, the data exists only in the files. Running
    // flushNow() to completion makes sure they are written before the catalog is read back.
    StoreRegistry registry;
    test::TenantFixture().fill(registry, kTenant, 0, 3, 2,
                               std::chrono::time_point_cast<UtcTime::duration>(time_.nowUtc()));
    auto service = snapshots(registry, nullptr);
    test::runToCompletion(service->flushNow());
    return test::readFile(service->tenantDirectory() / "catalog.json");
  }

  VirtualTime time_;
  DataChangeNotifier bus_;
};

TEST_F(CorruptFilesTest, AnUnreadableSnapshotGroupCountsAsMissing) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    Home home;
    const std::string valid = writeSnapshots();
    // Serves only to build a service that can name the tenant's directory; nothing is loaded into
    // it.
    StoreRegistry probe;
    const fs::path catalog = snapshots(probe, nullptr)->tenantDirectory() / "catalog.json";
    writeText(catalog, damage.make(valid));

    test::LogCapture logs;
    StoreRegistry registry;
    test::runToCompletion(snapshots(registry, nullptr)->loadFromCache());
    EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load failed for catalog"));
    EXPECT_EQ(registry.products.length(), 0u);
    // The other groups load as they were; nothing is renamed or removed.
    EXPECT_EQ(registry.customers.length(), 2u);
    EXPECT_TRUE(fs::exists(catalog));
    // A .bak copy is the mark of a schema reset, as the next test shows. An unreadable file must
    // not take that path, or the healthy customers would be dropped with it.
    EXPECT_FALSE(fs::exists(fs::path(catalog) += ".bak"));
  }
}

TEST_F(CorruptFilesTest, SnapshotObjectsOfTheWrongShape) {
  // How far the damage spreads. With resourceSkipped only the products and their cursor are lost;
  // with schemaReset the catalog is set aside as .bak and the customers and their cursor go too;
  // with loaded the file is accepted, merely without products.
  enum class Outcome { resourceSkipped, schemaReset, loaded };
  struct Case {
    const char* name;
    std::string text;
    Outcome outcome;
  };
  // The cases with version 12 get past the version check, so their damage is met in the rows. The
  // others fail at the version itself: it is text, absent, or too large for an integer, such as 30
  // nines where 64 bits hold at most 20 digits. The position 1e300 is a valid double but fits no
  // integer field.
  const Case cases[] = {
      {"rows not in an array", R"({"__schema_version":12,"products":{"id":"p"}})", Outcome::loaded},
      {"a row that is not an object", R"({"__schema_version":12,"products":[7]})",
       Outcome::resourceSkipped},
      {"a row the reader refuses", R"({"__schema_version":12,"products":[{"id":5}]})",
       Outcome::resourceSkipped},
      {"a huge number in a row",
       R"({"__schema_version":12,"products":[{"id":"p","tenant_id":"tenant-1","position":1e300}]})",
       Outcome::resourceSkipped},
      {"the version as text", R"({"__schema_version":"12"})", Outcome::schemaReset},
      {"a huge version", R"({"__schema_version":1e308})", Outcome::schemaReset},
      {"a version past 64 bits", R"({"__schema_version":)" + std::string(30, '9') + "}",
       Outcome::schemaReset},
      {"no version", R"({"products":[]})", Outcome::schemaReset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    // Puts a healthy customers file on disk; the catalog beside it is then overwritten with the
    // text of the case.
    writeSnapshots();
    auto prefs = std::make_shared<PreferencesService>(PreferencesStore::inMemory());
    // Both cursors are set before the load, so a missing one afterwards was dropped by the load.
    prefs->saveSyncCursor(kTenant, "products", "3");
    prefs->saveSyncCursor(kTenant, "customers", "2");
    StoreRegistry probe;
    const fs::path dir = snapshots(probe, nullptr)->tenantDirectory();
    writeText(dir / "catalog.json", c.text);

    test::LogCapture logs;
    StoreRegistry registry;
    test::runToCompletion(snapshots(registry, prefs)->loadFromCache());
    switch (c.outcome) {
      case Outcome::resourceSkipped:
        EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load skipped products"));
        EXPECT_FALSE(prefs->getSyncCursor(kTenant, "products"));
        EXPECT_EQ(registry.customers.length(), 2u);
        break;
      case Outcome::schemaReset:
        EXPECT_TRUE(fs::exists(dir / "catalog.json.bak"));
        // The damaged file held only products, yet the reset also clears the customers' cursor.
        EXPECT_FALSE(prefs->getSyncCursor(kTenant, "customers"));
        EXPECT_EQ(registry.customers.length(), 0u);
        break;
      case Outcome::loaded:
        EXPECT_EQ(registry.customers.length(), 2u);
        EXPECT_EQ(prefs->getSyncCursor(kTenant, "customers"), "2");
        break;
    }
    // Holds for all outcomes: no case contains a product row that can be read.
    EXPECT_EQ(registry.products.length(), 0u);
  }
}

TEST_F(CorruptFilesTest, AnUnreadableQueueItemIsMovedAsideAndTheRestStays) {
  // Makes one real item in a home of its own, which is gone when the lambda returns. The queue
  // directory then holds a single file, so the first directory entry is that item.
  const std::string validItem = [this] {
    Home home;
    FileQueueStore store(time_, time_);
    test::runToCompletion(store.enqueue(R"({"id":"x"})", "ev-sample", "orders", kTenant));
    return test::readFile(fs::directory_iterator(store.root() / kTenant)->path());
  }();
  ASSERT_FALSE(validItem.empty());

  // A copy, so the extra cases below stay out of the table the other tests use.
  std::vector<Damage> table = damages();
  // Item objects that read as JSON but not as an item.
  auto replacing = [](std::string from, std::string to) {
    // Both strings are captured by value because the maker runs long after this call. If the
    // searched text is absent the result is {}, which is no valid item either.
    return [from, to](const std::string& v) {
      std::string text = v;
      const auto at = text.find(from);
      return at == std::string::npos ? std::string("{}") : text.replace(at, from.size(), to);
    };
  };
  table.push_back(
      {"retry count far past 64 bits", replacing(R"("retryCount":0)", R"("retryCount":1e300)")});
  table.push_back({"unknown status", replacing(R"("status":"pending")", R"("status":"lost")")});
  table.push_back(
      {"record data not text", replacing(R"("data":"{\"id\":\"x\"}")", R"("data":{})")});
  table.push_back({"creation time unreadable", [](const std::string& v) {
                     std::string text = v;
                     const auto at = text.find(R"("createdAt":")");
                     // The searched key, with its quotes, colon and the opening quote of the
                     // value, is 13 characters long, so at + 13 is the first digit of the year.
                     // Only those 4 digits change: 2024-01-01 would become 9z9z-01-01, and the
                     // file remains valid JSON.
                     return text.replace(at + 13, 4, "9z9z");
                   }});

  for (const Damage& damage : table) {
    SCOPED_TRACE(damage.name);
    Home home;
    FileQueueStore writer(time_, time_);
    test::runToCompletion(writer.enqueue(R"({"id":"kept"})", "ev-kept", "orders", kTenant));
    const fs::path dir = writer.root() / kTenant;
    const std::string bad = damage.make(validItem);
    // Written past the writer, which knows nothing of it; the store made next has to find it on
    // disk, as after a restart.
    writeText(dir / "100_0000000000001_damaged.json", bad);

    FileQueueStore store(time_, time_);
    const auto pending = test::runToCompletion(store.getPendingItems(kTenant));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front().eventId, "ev-kept");
    EXPECT_FALSE(fs::exists(dir / "100_0000000000001_damaged.json"));
    // The bytes must be unchanged, so that moving the file aside loses nothing.
    EXPECT_EQ(
        test::readFile(dir / FileQueueStore::kUnreadableFolder / "100_0000000000001_damaged.json"),
        bad);
    // Later enqueues go on as usual.
    test::runToCompletion(store.enqueue(R"({"id":"next"})", "ev-next", "orders", kTenant));
    // Counts ev-kept and ev-next; the file set aside is not pending.
    EXPECT_EQ(test::runToCompletion(store.getPendingCount(kTenant)), 2);
  }
}

TEST_F(CorruptFilesTest, UnreadablePreferencesAreMovedAsideAndStartEmpty) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    Home home;
    const fs::path file = AppPaths::dataDir() / PreferencesStore::kFileName;
    {
      // The inner scope ends this service and its store before the file is damaged, so neither can
      // write over the damage later.
      PreferencesService prefs(PreferencesStore::open(file));
      prefs.saveActiveStoreId("store-1");
      prefs.saveSyncCursor(kTenant, "orders", "12");
    }
    const std::string bad = damage.make(test::readFile(file));
    writeText(file, bad);

    test::LogCapture logs;
    auto store = recoverUnreadablePreferences(file, time_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->keys().empty());
    PreferencesService prefs(store);
    EXPECT_FALSE(prefs.getActiveStoreId());
    EXPECT_FALSE(prefs.getConfirmBeforeFinish());
    // Appends to a temporary copy of the path, leaving file itself unchanged. The suffix is the
    // clock's time in milliseconds since the epoch, so a clock at 5 s would give .corrupt-5000.
    // The name can be worked out here because the virtual clock still reads what it read during
    // the recovery.
    const fs::path moved = fs::path(file) +=
        ".corrupt-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         time_.nowUtc().time_since_epoch())
                                         .count());
    EXPECT_EQ(test::readFile(moved), bad);
    EXPECT_TRUE(logs.contains(spdlog::level::err, "Unreadable preferences moved to"));
    // The empty store writes a fresh file.
    prefs.saveActiveStoreId("store-2");
    // Opened again from disk, so the value is known to have reached the file and not just the
    // store's memory.
    EXPECT_EQ(PreferencesStore::open(file)->getString("active_store_id"), "store-2");
  }
}

TEST_F(CorruptFilesTest, PreferenceValuesOfTheWrongTypeFailOnlyTheirOwnRead) {
  Home home;
  const fs::path file = AppPaths::dataDir() / PreferencesStore::kFileName;
  // The adjacent literals join into one valid JSON object: text where a bool belongs, a double and
  // a 30-digit number where integers belong, and user data whose text holds an array. Only
  // active_store_id is well formed.
  writeText(file, R"({"order_confirm_before_finish":"sim","log_ttl_days":1e300,)"
                  R"("log_min_level":)" +
                      std::string(30, '9') +
                      R"(,"active_store_id":"store-1","auth_user_data":"[1,2]"})");
  // The file parses as an object, so recovery keeps its contents; the store id below is still
  // there.
  auto store = recoverUnreadablePreferences(file, time_);
  PreferencesService prefs(store);
  EXPECT_EQ(prefs.getActiveStoreId(), "store-1");
  EXPECT_THROW(store->getBool("order_confirm_before_finish"), PreferenceTypeError);
  EXPECT_THROW(store->getInt("log_ttl_days"), PreferenceTypeError);
  EXPECT_THROW(store->getInt("log_min_level"), PreferenceTypeError);
  // The stored value is text as expected, but the text does not hold a user object, so the error
  // comes from reading its content.
  EXPECT_THROW(prefs.getUserData(), PreferenceTypeError);
  // Writing another key keeps the odd values as they were.
  prefs.saveDeviceId("device-1");
  auto reopened = PreferencesStore::open(file);
  EXPECT_EQ(PreferencesService(reopened).getDeviceId(), "device-1");
  EXPECT_THROW(reopened->getBool("order_confirm_before_finish"), PreferenceTypeError);
}

// An item file whose name is not the one this queue would give it (copied in
// by hand, or left by an older version) is rewritten under its own name; the
// old copy must go, or the next start would read the stale pending item
// again and push a delivered change a second time.
TEST_F(CorruptFilesTest, AChangedItemFromAnOtherwiseNamedFileLeavesNoStaleCopy) {
  Home home;
  FileQueueStore writer(time_, time_);
  test::runToCompletion(writer.enqueue(R"({"id":"o-1"})", "ev-1", "orders", kTenant));
  const fs::path dir = writer.root() / kTenant;
  // The only file in the directory, so this is the name the queue itself chose.
  const fs::path original = fs::directory_iterator(dir)->path();
  fs::rename(original, dir / "legacy-ev-1.json");

  // A new store has to learn of the item from the renamed file; the writer still knows it under
  // the old name.
  FileQueueStore store(time_, time_);
  test::runToCompletion(store.markAsSynced("ev-1"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Exactly one file, under the queue's own name: the item was rewritten there and the legacy copy
  // removed.
  EXPECT_EQ(names, std::vector<std::string>{original.filename().string()});

  // A third store reads the state from disk alone, which shows that the synced status was saved.
  FileQueueStore restarted(time_, time_);
  EXPECT_EQ(test::runToCompletion(restarted.getPendingCount(kTenant)), 0);
  EXPECT_EQ(restarted.statusOf("ev-1"), SyncItemStatus(SyncItemStatus::synced));
}

}  // namespace
}  // namespace corrupt_files_test
}  // namespace pdv
