/*
 * Checks how the in-memory stores are written as one JSON file per group under a tenant's cache
 * folder, and how those files are read back. The fixture holds a registry, a change bus, a virtual
 * clock and preferences; a second service given an empty registry reads what the first one wrote.
 * Tasks returned by the service are driven to their end with runToCompletion, while timer writes
 * need the clock advanced and the main loop pumped. Writes are counted in the beforeRename hook,
 * so a test can also prove that nothing was written.
 */
#include "core/data/cache_snapshot_service.h"
#include "core/data/store_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/json/serialize.hpp>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/data/tenant_folder.h"
#include "core/models/json/json_text.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace cache_snapshot_service_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTenant = "tenant-1";
// Its presence selects the child role in the crash test, and its value is the parent's home
// folder, so that both processes work on the same catalog.json.
constexpr const char* kCrashChildEnv = "PDV_SNAPSHOT_CRASH_CHILD";

std::string slurp(const std::filesystem::path& path) {
  return test::readFile(path);
}

boost::json::object readGroup(const std::filesystem::path& dir, const std::string& group) {
  return test::parseJson(slurp(dir / (group + ".json"))).as_object();
}

// Creates the folders first, since a test may plant files before any flush has made the tenant's
// folder. The stream is a temporary that closes at the end of its statement, so the text can be
// read back as soon as this returns.
void writeText(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class CacheSnapshotServiceTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so home_ is already in place when init works out the
  // paths.
  void SetUp() override {
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  void TearDown() override { AppPaths::resetForTesting(); }

  // Puts in the counting hook only when the caller brought none, so the crash test keeps its own.
  // One virtual clock fills both time parameters, so a single advance moves them together.
  std::shared_ptr<CacheSnapshotService> make(StoreRegistry& registry,
                                             const std::string& tenant = kTenant,
                                             CacheSnapshotOptions options = {}) {
    if (!options.beforeRename) {
      // Holds its own reference to the counter, which therefore lives as long as the hook does,
      // even past the fixture. The same counter serves each service made here without a hook, so
      // counts add up across services within a test.
      options.beforeRename = [counter = writes_](const std::filesystem::path&) { ++*counter; };
    }
    return CacheSnapshotService::create(registry, tenant, bus_, time_, time_, prefs_,
                                        std::move(options));
  }
  std::shared_ptr<CacheSnapshotService> make(const std::string& tenant = kTenant) {
    return make(registry_, tenant);
  }

  std::filesystem::path dir(const std::string& tenant = kTenant) const {
    return AppPaths::dataDir() / "cache" / tenant;
  }
  // Runs the main loop without moving the virtual clock, so a timer that is not yet due stays
  // pending.
  void settle() { EXPECT_TRUE(test::pumpUntilIdle()); }
  int writes() const { return writes_->load(); }
  UtcTime now() const { return std::chrono::time_point_cast<UtcTime::duration>(time_.nowUtc()); }

  test::TempHome home_;
  VirtualTime time_;
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  // The initialiser reads home_.path(), so home_ must stay declared above this member.
  std::shared_ptr<PreferencesService> prefs_ =
      std::make_shared<PreferencesService>(PreferencesStore::open(home_.path() / "prefs.json"));
  std::shared_ptr<std::atomic<int>> writes_ = std::make_shared<std::atomic<int>>(0);
  test::TenantFixture fixture_;
};

TEST_F(CacheSnapshotServiceTest, RealisticTenantSurvivesARoundTripThroughTheFiles) {
  // The arguments are 40 orders, 25 products and 30 customers. A day-old timestamp lies inside the
  // seven days the transactions file keeps; older orders would be left out and the comparison
  // below would fail.
  fixture_.fill(registry_, kTenant, 40, 25, 30, now() - 24h);
  auto service = make();
  test::runToCompletion(service->flushNow());

  for (const auto& group : snapshotGroups()) {
    const std::string text = slurp(dir() / (std::string(group.name) + ".json"));
    // The version has to be the first key. The 12 is written out, so a change of
    // kSnapshotSchemaVersion fails here until this literal and the ones in the hand-written files
    // below change too.
    EXPECT_TRUE(text.starts_with(R"({"__schema_version":12,)")) << group.name;
  }
  EXPECT_EQ(std::filesystem::status(dir() / "catalog.json").permissions() &
                std::filesystem::perms::group_read,
            std::filesystem::perms::none);

  StoreRegistry loaded;
  test::runToCompletion(make(loaded)->loadFromCache());
  // Comparing whole lists as text checks the order of the records as well as their fields.
  for (const auto& [resource, store] : registry_.byResource()) {
    EXPECT_EQ(toJsonText(loaded.find(resource)->toJsonList()), toJsonText(store->toJsonList()))
        << resource.jsonKey();
  }
  // Without these counts, two registries that were both empty would also compare equal.
  EXPECT_EQ(loaded.orders.length(), 40u);
  EXPECT_EQ(loaded.products.length(), 25u);
  EXPECT_EQ(loaded.customers.length(), 30u);
}

// Writes start while later groups are still being built; the stores as they
// were when flushNow was called are what lands, whatever changes before the
// writes finish.
TEST_F(CacheSnapshotServiceTest, FlushNowWritesEveryGroupAsItWasWhenCalled) {
  fixture_.fill(registry_, kTenant, 40, 25, 30, now());
  std::vector<std::pair<ResourceType, std::string>> before;
  for (const auto& [resource, store] : registry_.byResource()) {
    // Kept as text because the stores are changed before the comparison.
    before.emplace_back(resource, toJsonText(store->toJsonList()));
  }
  auto service = make();
  // The task is held, not driven, until after the second fill, so the change falls between the
  // call and the end of the writes. Driving it here would leave nothing to prove.
  Task<void> flush = service->flushNow();
  // More orders, products and customers: one store of every large group.
  fixture_.fill(registry_, kTenant, 45, 30, 35, now());
  test::runToCompletion(std::move(flush));
  EXPECT_EQ(writes(), static_cast<int>(kSnapshotGroupCount));

  StoreRegistry loaded;
  test::runToCompletion(make(loaded)->loadFromCache());
  for (const auto& [resource, text] : before) {
    EXPECT_EQ(toJsonText(loaded.find(resource)->toJsonList()), text) << resource.jsonKey();
  }
  // These are the numbers of the first fill; 45 and 35 would mean the files had picked up the
  // later changes.
  EXPECT_EQ(loaded.orders.length(), 40u);
  EXPECT_EQ(loaded.customers.length(), 30u);
}

// Each group's file is, byte for byte, its stores' records as their objects
// serialise, with one record of every kind among them (the customer's
// addresses carry both forms of a location).
TEST_F(CacheSnapshotServiceTest, EveryGroupFileHoldsItsStoresAsTheirObjectsSerialise) {
  // The orders must be recent, because the expected text is built from the full store while the
  // transactions file drops old orders.
  fixture_.fill(registry_, kTenant, 3, 3, 3, now() - 1h);
  // These 23 kinds, with the orders, products and customers from fill, cover the 26 stores of the
  // registry. A store added without a row here fails the length check that follows.
  const std::pair<ResourceType, const char*> goldens[] = {
      {ResourceType::tenants, "people/tenant_model.json"},
      {ResourceType::stores, "people/store_model.json"},
      {ResourceType::users, "people/user_model.json"},
      {ResourceType::groups, "people/group_model.json"},
      {ResourceType::permissions, "people/permission_model.json"},
      {ResourceType::categories, "catalog/category_model.json"},
      {ResourceType::grids, "catalog/grid_model.json"},
      {ResourceType::ingredients, "catalog/ingredient_model.json"},
      {ResourceType::scheduleGroups, "catalog/schedule_group_model.json"},
      {ResourceType::taxations, "catalog/tax_profile_model.json"},
      {ResourceType::complements, "catalog/complement_model.json"},
      {ResourceType::dividers, "catalog/divider_model.json"},
      {ResourceType::combos, "catalog/combo_model.json"},
      {ResourceType::freights, "catalog/freight_model.json"},
      {ResourceType::payments, "catalog/payment_model.json"},
      {ResourceType::campaigns, "catalog/campaign_model.json"},
      {ResourceType::tables, "people/table_model.json"},
      {ResourceType::couriers, "people/courier_model.json"},
      {ResourceType::cashiers, "ops/cashier/cashier_model_closed.json"},
      {ResourceType::cashierMovements, "ops/cashier/cashier_movement_model_full.json"},
      {ResourceType::kitchenTickets, "ops/kitchen/kitchen_ticket_model_full.json"},
      {ResourceType::fiscalDocuments, "ops/fiscal/fiscal_document_model_full.json"},
      {ResourceType::notifications, "ops/notification/notification_model_full.json"},
  };
  for (const auto& [resource, path] : goldens) {
    // The rows go straight into the stores and the expected text comes from those same stores, so
    // the tenant ids in the golden files do not matter here.
    registry_.find(resource)->loadFromJsonList(boost::json::array{test::goldenObject(path)});
  }
  for (const auto& [resource, store] : registry_.byResource()) {
    EXPECT_GT(store->length(), 0u) << resource.jsonKey();
  }
  auto service = make();
  test::runToCompletion(service->flushNow());

  for (std::size_t g = 0; g < snapshotGroups().size(); ++g) {
    const SnapshotGroup& group = snapshotGroups()[g];
    // A Boost.JSON object serialises its keys in insertion order, so the version goes in first and
    // the resources follow in the group's own order; any other order would break the byte
    // comparison.
    boost::json::object expected;
    expected["__schema_version"] = kSnapshotSchemaVersion;
    for (ResourceType resource : group.resources) {
      expected[resource.jsonKey()] = registry_.find(resource)->toJsonList();
    }
    const std::string file = slurp(dir() / (std::string(group.name) + ".json"));
    EXPECT_EQ(file, boost::json::serialize(expected)) << group.name;
    // snapshotText takes the index of the group in snapshotGroups(), not its name.
    EXPECT_EQ(service->snapshotText(g), file) << group.name;
  }
}

TEST_F(CacheSnapshotServiceTest, TransactionsFileKeepsOrdersTouchedInTheLastSevenDays) {
  // Sets the times on the parsed model, so whatever times the fixture's JSON carries have no
  // effect.
  auto order = [&](const std::string& id, UtcTime created, UtcTime updated) {
    boost::json::object row = fixture_.order;
    row["id"] = id;
    row["tenant_id"] = kTenant;
    OrderModel model = OrderModel::fromJson(row);
    model.createdAt = created;
    model.updatedAt = updated;
    registry_.orders.upsert(std::move(model));
  };
  const UtcTime t = now();
  // Created 8 days ago but updated 1 day ago, so it is kept for its update time.
  order("recently-updated", t - 8 * 24h, t - 24h);
  order("stale", t - 8 * 24h, t - 8 * 24h);
  // Exactly seven days old and still kept, so the limit is inclusive. The case is exact because
  // the virtual clock does not move between now() and the flush.
  order("edge", t - 7 * 24h, t - 7 * 24h);
  test::runToCompletion(make()->flushGroup("transactions"));

  std::vector<std::string> ids;
  const auto transactions = readGroup(dir(), "transactions");
  for (const auto& row : transactions.at("orders").as_array()) {
    ids.emplace_back(row.at("id").as_string());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"recently-updated", "edge"}));
  // Only the file is trimmed; the stale order stays in the store.
  EXPECT_EQ(registry_.orders.length(), 3u);
}

TEST_F(CacheSnapshotServiceTest, BurstOfChangesIsWrittenOnceAfterItPauses) {
  auto service = make();
  service->start();
  // Changes come at 0, 1 and 2 s, and each restarts the two-second wait. The loop ends at 3 s, one
  // second after the last change, so the write is due at 4 s. Settling before each advance lets
  // the event arrive, and the wait start, at the time of the change.
  for (int i = 0; i < 3; ++i) {
    bus_.notify(ResourceType::products);
    settle();
    time_.advance(1s);
  }
  time_.advance(999ms);  // 1999 ms after the third change
  settle();
  EXPECT_EQ(writes(), 0);
  time_.advance(1ms);
  // Reaching the due time only starts the write, so the loop is pumped until the hook has counted
  // it.
  ASSERT_TRUE(test::pumpUntil([&] { return writes() == 1; }));
  time_.advance(10s);
  settle();
  EXPECT_EQ(writes(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir() / "catalog.json"));
  // A change to products writes the catalog group alone.
  EXPECT_FALSE(std::filesystem::exists(dir() / "transactions.json"));
}

TEST_F(CacheSnapshotServiceTest, ExplicitFlushReplacesThePendingTimerWrite) {
  auto service = make();
  service->start();
  bus_.notify(ResourceType::orders);
  // Delivers the event, so a timer write is really pending when the explicit flush comes.
  settle();
  test::runToCompletion(service->flushGroup("transactions"));
  EXPECT_EQ(writes(), 1);
  // Well past the two-second wait: a timer that had survived the flush would have raised the count
  // to 2.
  time_.advance(5s);
  settle();
  EXPECT_EQ(writes(), 1);
}

TEST_F(CacheSnapshotServiceTest, DisposeWritesOnceAndAbandonWritesNothing) {
  auto service = make();
  service->start();
  // Both calls are made before either is driven, so the second one meets a dispose that is not yet
  // finished and must not write the groups again.
  Task<void> first = service->dispose();
  Task<void> second = service->dispose();
  test::runToCompletion(std::move(first));
  test::runToCompletion(std::move(second));
  EXPECT_EQ(writes(), static_cast<int>(kSnapshotGroupCount));
  // After dispose, an explicit flush and a change event both leave the count as it was.
  test::runToCompletion(service->flushNow());
  bus_.notify(ResourceType::products);
  settle();
  time_.advance(5s);
  settle();
  EXPECT_EQ(writes(), static_cast<int>(kSnapshotGroupCount));

  auto abandoned = make("tenant-2");
  abandoned->start();
  // Abandoning first turns the later dispose into one that writes nothing; the tenant's folder is
  // not even created.
  abandoned->abandon();
  test::runToCompletion(abandoned->dispose());
  EXPECT_EQ(writes(), static_cast<int>(kSnapshotGroupCount));
  EXPECT_FALSE(std::filesystem::exists(dir("tenant-2")));
}

TEST_F(CacheSnapshotServiceTest, RejectedRowKeepsTheRowsBeforeItAndDropsThatCursorOnly) {
  fixture_.fill(registry_, kTenant, 0, 3, 0, now());
  registry_.categories.loadFromJsonList(
      boost::json::array{test::goldenObject("catalog/category_model.json")});
  // The golden row brings its own tenant id, and the load skips rows of another tenant. all()
  // hands out the stored records, so this assignment changes the store itself.
  registry_.categories.all().front()->tenantId = kTenant;
  test::runToCompletion(make()->flushGroup("catalog"));
  // A row the product reader rejects, in second place.
  auto catalog = readGroup(dir(), "catalog");
  auto& products = catalog["products"].as_array();
  // The file now holds prod-0, the broken row and then the other two products. Loading stops at
  // the broken row, so the two good rows behind it are lost as well and one product remains.
  products.insert(products.begin() + 1,
                  boost::json::object{{"id", "broken"}, {"tenant_id", kTenant}});
  writeText(dir() / "catalog.json", toJsonText(catalog));
  prefs_->saveSyncCursor(kTenant, "products", "c-products");
  prefs_->saveSyncCursor(kTenant, "categories", "c-categories");

  test::LogCapture logs;
  StoreRegistry loaded;
  test::runToCompletion(make(loaded)->loadFromCache());
  ASSERT_EQ(loaded.products.length(), 1u);
  EXPECT_EQ(loaded.products.all().front()->id, "prod-0");
  EXPECT_EQ(loaded.categories.length(), 1u);
  EXPECT_FALSE(prefs_->getSyncCursor(kTenant, "products"));
  // Categories sit in the same file but loaded completely, so their cursor stays.
  EXPECT_EQ(prefs_->getSyncCursor(kTenant, "categories"), "c-categories");
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load skipped products"));
  // Log lines name the resource and the reader's key, never row contents.
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.message.find("Pizza"), std::string::npos) << line.message;
  }
}

TEST_F(CacheSnapshotServiceTest, OtherSchemaVersionMovesFilesAsideAndDropsEveryCursor) {
  // Covers an older version number and a file with no version at all. In the second pass the .bak
  // files of the first are already there, so moving aside has to cope with an existing target.
  for (const char* version : {R"("__schema_version":11,)", ""}) {
    SCOPED_TRACE(version);
    writeText(dir() / "catalog.json", std::string("{") + version + R"("products":[]})");
    // This file has the current version and is still moved aside: one mismatch in the folder
    // condemns the tenant's whole cache.
    writeText(dir() / "customers.json", R"({"__schema_version":12,"customers":[]})");
    // A leftover temporary file is deleted, not kept as a backup.
    writeText(dir() / "config.json.tmp", "{half");
    prefs_->saveSyncCursor(kTenant, "products", "c1");
    prefs_->saveSyncCursor(kTenant, "orders", "c2");
    prefs_->saveSyncCursor("tenant-2", "orders", "other");
    // Put in the store before the load, to show that records already in memory are cleared too.
    registry_.products.upsert(ProductModel::fromJson(fixture_.product));

    test::LogCapture logs;
    test::runToCompletion(make()->loadFromCache());
    EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache schema changed"));
    EXPECT_TRUE(std::filesystem::exists(dir() / "catalog.json.bak"));
    EXPECT_TRUE(std::filesystem::exists(dir() / "customers.json.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "catalog.json"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "config.json.tmp"));
    EXPECT_FALSE(prefs_->getSyncCursor(kTenant, "products"));
    EXPECT_FALSE(prefs_->getSyncCursor(kTenant, "orders"));
    EXPECT_EQ(prefs_->getSyncCursor("tenant-2", "orders"), "other");
    EXPECT_EQ(registry_.products.length(), 0u);
  }
}

TEST_F(CacheSnapshotServiceTest, ForeignRowsAreSkippedAndCountedOnce) {
  boost::json::object foreign = fixture_.product;
  // The id must differ from that of the tenant's own row. With equal ids one record could replace
  // the other, and a length of 1 would not show that the row was skipped.
  foreign["id"] = "foreign";
  foreign["tenant_id"] = "tenant-2";
  boost::json::object own = fixture_.product;
  own["tenant_id"] = kTenant;
  // Used just as the golden file has it, with no tenant id set here; it must load and must not be
  // counted as foreign.
  boost::json::object tenant = test::goldenObject("people/tenant_model.json");
  writeText(dir() / "catalog.json",
            toJsonText(boost::json::object{{"__schema_version", 12},
                                           {"products", boost::json::array{own, foreign}}}));
  writeText(dir() / "config.json",
            toJsonText(boost::json::object{{"__schema_version", 12},
                                           {"tenants", boost::json::array{tenant}}}));
  test::LogCapture logs;
  auto service = make();
  test::runToCompletion(service->loadFromCache());
  EXPECT_EQ(registry_.products.length(), 1u);
  EXPECT_EQ(registry_.tenants.length(), 1u);
  EXPECT_EQ(service->foreignRowsSkipped(), 1u);
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load skipped 1 rows of another tenant"));
}

TEST_F(CacheSnapshotServiceTest, EmptyCatalogStoresLoseTheirCursorsCustomersKeepTheirs) {
  writeText(dir() / "catalog.json", R"({"__schema_version":12,"categories":[]})");
  prefs_->saveSyncCursor(kTenant, "categories", "c1");
  prefs_->saveSyncCursor(kTenant, "customers", "c2");
  prefs_->saveSyncCursor(kTenant, "orders", "c3");
  test::LogCapture logs;
  test::runToCompletion(make()->loadFromCache());
  // The file lists categories but holds none, so their cursor goes. Customers and orders are just
  // as empty after this load, yet keep theirs.
  EXPECT_FALSE(prefs_->getSyncCursor(kTenant, "categories"));
  EXPECT_EQ(prefs_->getSyncCursor(kTenant, "customers"), "c2");
  EXPECT_EQ(prefs_->getSyncCursor(kTenant, "orders"), "c3");
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cursor of empty categories dropped"));
}

TEST_F(CacheSnapshotServiceTest, UnreadableGroupIsSkippedWithAWarning) {
  // Valid JSON that is not an object, while the next file does not parse at all. Both end as a
  // warning, and the load still completes for the caller.
  writeText(dir() / "catalog.json", "[1,2,3]");
  writeText(dir() / "customers.json", "{not json");
  fixture_.fill(registry_, kTenant, 0, 0, 0, now());
  test::LogCapture logs;
  test::runToCompletion(make()->loadFromCache());
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load failed for catalog"));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache load failed for customers"));
}

TEST_F(CacheSnapshotServiceTest, TenantIdBecomesAFolderOnlyWhenItIsASafeSegment) {
  // The last entry is one character over the longest accepted id: 65 is refused here, and 64 is
  // accepted further down.
  const std::vector<std::string> refused{
      "",           "..",   "../escape", "a/b",   "a\\b",
      "tenant one", "t\n1", ".hidden",   "~root", std::string(65, 'a')};
  for (const std::string& tenant : refused) {
    SCOPED_TRACE(tenant);
    // The capture must exist before make(), because the refusal is logged while the service is
    // being created.
    test::LogCapture logs;
    auto service = make(tenant);
    EXPECT_TRUE(logs.contains(spdlog::level::err, "Tenant id refused"));
    // Creation itself does not throw. A load reports the refused id to its caller, while a flush
    // only logs a warning and returns.
    EXPECT_THROW(test::runToCompletion(service->loadFromCache()), UnsafeTenantIdError);
    test::runToCompletion(service->flushGroup("catalog"));
    EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache flush failed for catalog"));
  }
  EXPECT_EQ(writes(), 0);
  // The place where "../escape" would land if it were joined to the cache folder.
  EXPECT_FALSE(std::filesystem::exists(AppPaths::dataDir() / "escape"));
  for (const std::string& tenant : std::vector<std::string>{
           "tenant_1", std::string(64, 'z'), "8D0F3C52-6F0E-4B8E-9D41-2F7A3B1C9E10"}) {
    EXPECT_TRUE(isSafeTenantId(tenant)) << tenant;
    // The base folder's trailing slash makes no difference to the result.
    EXPECT_EQ(tenantFolder("/data/cache/", tenant), std::filesystem::path("/data/cache") / tenant);
  }
}

TEST_F(CacheSnapshotServiceTest, LoadWithoutDataDirectoryFailsForTheCaller) {
  // Undoes the init from SetUp, so no data directory is known from here on.
  AppPaths::resetForTesting();
  auto service = make();
  EXPECT_THROW(test::runToCompletion(service->loadFromCache()), std::logic_error);
  test::LogCapture logs;
  test::runToCompletion(service->flushGroup("config"));
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Cache flush failed for config"));
}

// The child half of the crash test: writes a new catalog and is killed
// between the complete temporary file and the rename.
TEST_F(CacheSnapshotServiceTest, CrashChildWritesThenDies) {
  if (std::getenv(kCrashChildEnv) == nullptr) {
    GTEST_SKIP() << "runs only as the child of KillBeforeRenameLeavesThePreviousFile";
  }
  // SetUp has already set the paths for the child's own temporary home. HOME has to change before
  // init runs again, or the child would write there and the parent would find no temporary file.
  AppPaths::resetForTesting();
  setenv("HOME", std::getenv(kCrashChildEnv), 1);
  AppPaths::init();
  // Seven products against the parent's three, so the number of rows tells whose file is being
  // read.
  fixture_.fill(registry_, kTenant, 0, 7, 0, now());
  CacheSnapshotOptions options;
  // SIGKILL cannot be caught, so no destructor or cleanup runs and the temporary file stays on
  // disk.
  options.beforeRename = [](const std::filesystem::path&) { std::raise(SIGKILL); };
  test::runToCompletion(make(registry_, kTenant, options)->flushGroup("catalog"));
  FAIL() << "the write was not interrupted";
}

TEST_F(CacheSnapshotServiceTest, KillBeforeRenameLeavesThePreviousFile) {
  // Keeps a child process from starting children of its own.
  if (std::getenv(kCrashChildEnv) != nullptr) {
    GTEST_SKIP();
  }
  fixture_.fill(registry_, kTenant, 0, 3, 0, now());
  test::runToCompletion(make()->flushGroup("catalog"));
  const std::string before = slurp(dir() / "catalog.json");

  const test::ChildRun child = test::runSelfToEnd(
      "CacheSnapshotServiceTest.CrashChildWritesThenDies", {{kCrashChildEnv, home_.path()}});
  // The child must have been ended by a signal. A normal exit means that it skipped, failed or ran
  // past the hook, and then the signal number below would mean nothing.
  ASSERT_FALSE(child.exited) << "child exit code " << child.exitCode << "\n" << child.output;
  EXPECT_EQ(child.signal, SIGKILL);

  EXPECT_EQ(slurp(dir() / "catalog.json"), before);
  ASSERT_TRUE(std::filesystem::exists(dir() / "catalog.json.tmp"));
  // The temporary file parses and has all seven rows, so the kill came after the complete write
  // and not during it.
  EXPECT_EQ(test::parseJson(slurp(dir() / "catalog.json.tmp")).at("products").as_array().size(),
            7u);
  StoreRegistry loaded;
  test::runToCompletion(make(loaded)->loadFromCache());
  // The load reads the three products of the old file and ignores the complete temporary file
  // beside it.
  EXPECT_EQ(loaded.products.length(), 3u);
}

}  // namespace
}  // namespace cache_snapshot_service_test
}  // namespace pdv
