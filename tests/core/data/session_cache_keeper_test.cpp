/*
 * Runs a keeper against real snapshot files in a temporary home and follows a session from its end
 * to the next start: the stores are written out and emptied, then a second keeper reads them back
 * and notifies the bus. The services and keepers share the fixture's registry, bus, clock,
 * preferences and fake queue, so one keeper sees what another left. Disk work finishes only while
 * the main loop is pumped, so the tests pump before they look at files.
 */
#include "core/data/session_cache_keeper.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace session_cache_keeper_test {
namespace {

using namespace std::chrono_literals;

class SessionCacheKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  void TearDown() override { AppPaths::resetForTesting(); }

  std::shared_ptr<CacheSnapshotService> service(const std::string& tenant) {
    return CacheSnapshotService::create(registry_, tenant, bus_, time_, time_, prefs_);
  }
  SessionCacheKeeper keeper(std::optional<std::string> lastTenant) {
    // The callbacks capture the fixture, so a keeper must not outlive it; the tenant is captured
    // by value.
    return SessionCacheKeeper(
        registry_, bus_, [this] { return std::shared_ptr<SyncQueueService>(queue_); },
        [lastTenant] { return ready(lastTenant); },
        [this](std::string tenant) { return service(tenant); });
  }
  UtcTime now() const { return std::chrono::time_point_cast<UtcTime::duration>(time_.nowUtc()); }

  // Declared first, so it is destroyed last, after the members that may still use files under it.
  test::TempHome home_;
  VirtualTime time_;
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  std::shared_ptr<PreferencesService> prefs_ =
      std::make_shared<PreferencesService>(PreferencesStore::inMemory());
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  test::TenantFixture fixture_;
};

TEST_F(SessionCacheKeeperTest, SessionEndWritesTheSessionsDataAndEmptiesTheStores) {
  fixture_.fill(registry_, "t1", 3, 2, 1, now());
  auto live = service("t1");
  live->start();
  auto k = keeper("t1");
  k.track(live, "t1");
  k.clearSessionStores();
  // Checked before any pumping: the stores must be empty as soon as the call returns, though the
  // file may land later.
  EXPECT_EQ(registry_.orders.length(), 0u);
  EXPECT_EQ(queue_->forgotten, std::vector<std::string>{"t1"});
  ASSERT_TRUE(test::pumpUntil([&] {
    return live->disposed() && registry_.orders.length() == 0 &&
           std::filesystem::exists(AppPaths::dataDir() / "cache/t1/transactions.json");
  }));
  // Lets remaining work drain, so the next keeper reads a finished file.
  EXPECT_TRUE(test::pumpUntilIdle());

  // The warm load of the next start finds them again and announces it.
  int announced = 0;
  auto sub = bus_.watch(ResourceType::orders)([&] { ++announced; }, nullptr);
  auto next = keeper("t1");
  test::runToCompletion(next.loadWarmCache());
  EXPECT_TRUE(next.warmLoaded());
  EXPECT_EQ(registry_.orders.length(), 3u);
  test::pumpUntil([&] { return announced == 1; });
  EXPECT_EQ(announced, 1);
}

TEST_F(SessionCacheKeeperTest, WarmLoadWithoutTenantOrDataDirectoryLeavesStoresAlone) {
  test::LogCapture logs;
  auto none = keeper(std::nullopt);
  test::runToCompletion(none.loadWarmCache());
  EXPECT_FALSE(logs.contains("Warm cache load failed"));
  AppPaths::resetForTesting();
  auto k = keeper("t1");
  test::runToCompletion(k.loadWarmCache());
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Warm cache load failed; cold start"));
  // No session was tracked, so there is no tenant to forget.
  k.clearSessionStores();
  EXPECT_TRUE(queue_->forgotten.empty());
}

}  // namespace
}  // namespace session_cache_keeper_test
}  // namespace pdv
