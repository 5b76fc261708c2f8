// Going offline and back, the manual and the forced sync and the wipe's
// stopping of the writers, over a recording sync engine, real snapshot
// files and real preferences in a temporary HOME.
#include "pdv/settings/settings_sync_actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/time/virtual_time.h"
#include "core/app/app_paths.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/session/session_source.h"
#include "core/store/in_memory_secret_store.h"
#include "core/sync/sync_providers.h"
#include "pdv/session/session_sync_port.h"
#include "tests/core/data/tenant_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace settings_sync_actions_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the settings actions against a container whose sync engine, session, queue, snapshots and
// preferences are objects the fixture also holds. A test sets the answers on those objects, drives
// an action to its end through run(), then reads back the recorded calls, the stores, the sync
// cursors and the flags. The engine's call list is compared whole, so it proves the order of calls
// and also that no other call was made. Scheduler, clock and snapshot service share one virtual
// time.
constexpr const char* kSyncTenant = "tenant-1";

// The sync engine as the cards drive it: every call is recorded, and the
// answers are the test's.
class ScriptedSyncPort : public SessionSyncPort {
 public:
  bool connected = false;
  bool connectWorks = true;
  bool reconnectWorks = true;
  bool syncing = false;
  bool pullFails = false;
  bool disposeHangs = false;
  std::vector<std::string> calls;
  // Runs inside fullSync(), before either outcome is returned, so a test can look at the state an
  // action has prepared for the pull. It also runs when pullFails is set; left empty, it is
  // skipped.
  std::function<void()> duringPull;

  Task<bool> connect(SyncClient::TokenProvider, std::string deviceId, std::string tenantId,
                     bool replay) override {
    // The replay suffix is recorded only when asked for, so an expected "connect device-1
    // tenant-1" also asserts that replay was false. The token provider is neither used nor
    // recorded.
    calls.push_back("connect " + deviceId + " " + tenantId + (replay ? " replay" : ""));
    connected = connectWorks;
    return ready(connectWorks);
  }
  Task<void> disconnect(bool) override {
    calls.push_back("disconnect");
    connected = false;
    return ready();
  }
  Task<void> dispose() override {
    calls.push_back("dispose");
    // Nothing completes never_, so a hanging dispose stays pending for good and only a time limit
    // on the caller's side gets past it.
    return disposeHangs ? never_.task() : ready();
  }
  Task<void> fullSync() override {
    calls.push_back("fullSync");
    if (duringPull) {
      duringPull();
    }
    if (pullFails) {
      // The failure travels in the returned task rather than being thrown by the call itself, so
      // it surfaces where the action awaits the pull.
      return failed<void>(std::make_exception_ptr(std::runtime_error("connection lost")));
    }
    return ready();
  }
  bool isConnected() const override { return connected; }
  Task<bool> reconnect() override {
    calls.push_back("reconnect");
    // Overwrites the state both ways: a refused reconnect leaves isConnected() false even if it
    // was true before.
    connected = reconnectWorks;
    return ready(reconnectWorks);
  }
  bool isSyncing() const override { return syncing; }

 private:
  Completer<void> never_;
};

class SignedInSource : public SessionSource {
 public:
  // Signed in by default; a test resets it to stand for a session without credentials.
  std::optional<SessionCredentials> credentials = SessionCredentials{"device-1", kSyncTenant};
  Task<std::optional<std::string>> accessToken() override {
    return ready(std::optional<std::string>("token"));
  }
  std::optional<SessionCredentials> getCredentials() override { return credentials; }
  Task<std::optional<std::string>> lastTenantId() override {
    return ready(std::optional<std::string>(kSyncTenant));
  }
  Task<void> tryRestoreSession() override { return ready(); }
  Task<void> onSocketAuthRejected() override { return ready(); }
};

class QueueHealth : public SyncQueueHealthSource {
 public:
  // The pending count is answered from this same record, so the two agree. The item list stays
  // empty whatever the numbers say.
  SyncHealth health;
  Task<SyncHealth> fetchHealth() override { return ready(health); }
  Task<std::vector<SyncQueueItem>> getPendingItems() override {
    return ready(std::vector<SyncQueueItem>{});
  }
  Task<std::int64_t> getPendingCount() override { return ready(health.pending); }
  Signal<void>& changes() override { return changes_; }

 private:
  Signal<void> changes_;
};

class SettingsSyncActionsTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the temporary home exists before the
  // application paths are worked out again. The snapshot service is created only after that, and
  // the container last, because its overrides take the finished objects.
  SettingsSyncActionsTest() {
    AppPaths::resetForTesting();
    AppPaths::init();
    snapshots_ =
        CacheSnapshotService::create(*registry_, kSyncTenant, bus_, time_, time_, preferences_);
    // Built from an empty owner, this pointer refers to time_ without owning it and never deletes
    // it. That is sound only while time_ outlives the container, which the destructor and the
    // member order ensure.
    std::shared_ptr<VirtualTime> borrowed(std::shared_ptr<void>(), &time_);
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(sessionSyncPortProvider, std::shared_ptr<SessionSyncPort>(sync_)),
        overrideWithValue(sessionSourceProvider, std::shared_ptr<SessionSource>(source_)),
        overrideWithValue(sessionSnapshotServiceProvider, snapshots_),
        overrideWithValue(storeRegistryProvider, registry_),
        overrideWithValue(preferencesServiceProvider, preferences_),
        overrideWithValue(
            secureStorageServiceProvider,
            std::make_shared<SecureStorageService>(std::make_shared<InMemorySecretStore>())),
        overrideWithValue(syncQueueHealthSourceProvider,
                          std::shared_ptr<SyncQueueHealthSource>(queue_)),
        overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(borrowed)),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(borrowed)),
    });
  }
  // The container goes first, while the clock it borrows and the other members are still alive.
  // Resetting the paths afterwards keeps this test's directory from reaching the next one.
  ~SettingsSyncActionsTest() override {
    container_.reset();
    AppPaths::resetForTesting();
  }

  template <class T>
  T run(Task<T> task) {
    return test::runToCompletion(std::move(task), test::kHangGuard, &time_);
  }
  bool offlineFlag() { return container_->read(manualOfflineModeProvider); }
  ManualSyncScreen screen() {
    // Both callbacks read the fixture when called, not when the screen is built, so a later change
    // to mounted_ is seen by an action already running.
    return {.mounted = [this] { return mounted_; }, .showProgress = [this] { ++progressShown_; }};
  }
  UtcTime now() const { return std::chrono::time_point_cast<UtcTime::duration>(time_.nowUtc()); }

  // Must stay ahead of preferences_, whose initializer opens a file under this directory. Members
  // are destroyed in reverse, so the directory also outlives that store.
  test::TempHome home_;
  VirtualTime time_;
  std::shared_ptr<StoreRegistry> registry_ = std::make_shared<StoreRegistry>();
  DataChangeNotifier bus_;
  std::shared_ptr<PreferencesService> preferences_ = std::make_shared<PreferencesService>(
      PreferencesStore::open(home_.path() / "preferences.json"));
  std::shared_ptr<CacheSnapshotService> snapshots_;
  std::shared_ptr<ScriptedSyncPort> sync_ = std::make_shared<ScriptedSyncPort>();
  std::shared_ptr<SignedInSource> source_ = std::make_shared<SignedInSource>();
  std::shared_ptr<QueueHealth> queue_ = std::make_shared<QueueHealth>();
  std::unique_ptr<ProviderContainer> container_;
  bool mounted_ = true;
  int progressShown_ = 0;
  test::TenantFixture fixture_;
};

TEST_F(SettingsSyncActionsTest, OfflineDisconnectsAndOnlineDropsTheFlagOnlyWhenReconnected) {
  sync_->connected = true;
  EXPECT_TRUE(run(setManualOffline(*container_, true)));
  EXPECT_TRUE(offlineFlag());
  EXPECT_FALSE(sync_->connected);

  sync_->reconnectWorks = false;
  EXPECT_FALSE(run(setManualOffline(*container_, false)));
  EXPECT_TRUE(offlineFlag()) << "the switch stays on offline";

  sync_->reconnectWorks = true;
  EXPECT_TRUE(run(setManualOffline(*container_, false)));
  EXPECT_FALSE(offlineFlag());
  // One reconnect for each attempt to go online, the refused one included, and no plain connect.
  EXPECT_EQ(sync_->calls, (std::vector<std::string>{"disconnect", "reconnect", "reconnect"}));
}

TEST_F(SettingsSyncActionsTest, AManualSyncConnectsFirstAndHoldsTheFlagWhileItRuns) {
  std::vector<bool> flagDuringPull;
  sync_->duringPull = [&] {
    // Sampled during the pull because the flag reads false again once the action has ended; a
    // check made only afterwards could not tell whether it had ever been set.
    flagDuringPull.push_back(container_->read(manualSyncInProgressProvider));
  };
  run(syncNow(*container_, screen()));
  EXPECT_EQ(sync_->calls, (std::vector<std::string>{"connect device-1 tenant-1", "fullSync"}));
  EXPECT_EQ(flagDuringPull, std::vector<bool>{true});
  EXPECT_FALSE(container_->read(manualSyncInProgressProvider));
  EXPECT_EQ(progressShown_, 1);

  // A failing pull still drops the flag, and the failure is passed on.
  sync_->pullFails = true;
  EXPECT_ANY_THROW(run(syncNow(*container_, screen())));
  EXPECT_FALSE(container_->read(manualSyncInProgressProvider));
}

TEST_F(SettingsSyncActionsTest, WithoutCredentialsOrAConnectionNothingRunsOrIsCleared) {
  fixture_.fill(*registry_, kSyncTenant, 3, 2, 1, now() - 1h);
  preferences_->saveSyncCursor(kSyncTenant, "orders", "c-9");
  const std::size_t orders = registry_->orders.length();

  // Three refusals follow. Without credentials, neither action gets as far as the engine; with
  // them restored, the resync tries to connect, is refused and stops before clearing anything.
  // Hence a single connect in the list and no progress shown.
  source_->credentials.reset();
  run(syncNow(*container_, screen()));
  EXPECT_FALSE(run(forceResync(*container_, screen())));
  source_->credentials = SessionCredentials{"device-1", kSyncTenant};
  sync_->connectWorks = false;
  EXPECT_FALSE(run(forceResync(*container_, screen())));

  EXPECT_EQ(sync_->calls, (std::vector<std::string>{"connect device-1 tenant-1"}));
  EXPECT_EQ(registry_->orders.length(), orders);
  EXPECT_EQ(preferences_->getSyncCursor(kSyncTenant, "orders"), "c-9");
  EXPECT_EQ(progressShown_, 0);
}

TEST_F(SettingsSyncActionsTest, AForcedResyncForgetsTheTenantsCursorsAndRecordsAndPullsAgain) {
  fixture_.fill(*registry_, kSyncTenant, 3, 2, 1, now() - 1h);
  preferences_->saveSyncCursor(kSyncTenant, "orders", "c-9");
  preferences_->saveSyncCursor("tenant-2", "orders", "c-5");
  sync_->connected = true;
  // A value the fixture's 3 orders cannot produce: if the hook never ran, the later comparison
  // with 0 would fail instead of passing by accident.
  std::size_t ordersDuringPull = 99;
  sync_->duringPull = [&] { ordersDuringPull = registry_->orders.length(); };

  EXPECT_TRUE(run(forceResync(*container_, screen())));
  // The engine was already connected, so no connect comes before the pull.
  EXPECT_EQ(sync_->calls, std::vector<std::string>{"fullSync"});
  EXPECT_EQ(ordersDuringPull, 0u);
  EXPECT_FALSE(preferences_->getSyncCursor(kSyncTenant, "orders"));
  EXPECT_EQ(preferences_->getSyncCursor("tenant-2", "orders"), "c-5");

  // A sync already running would skip the pull: nothing is cleared then.
  fixture_.fill(*registry_, kSyncTenant, 2, 0, 0, now());
  sync_->syncing = true;
  EXPECT_FALSE(run(forceResync(*container_, screen())));
  // The first resync emptied the store and the scripted pull puts nothing back, so exactly the 2
  // orders filled in since then must remain.
  EXPECT_EQ(registry_->orders.length(), 2u);
}

TEST_F(SettingsSyncActionsTest, AFailedResyncPullFillsTheStoresAgainFromTheSnapshotFiles) {
  fixture_.fill(*registry_, kSyncTenant, 4, 3, 2, now() - 1h);
  // Writes the filled stores to disk first; the refill after the failed pull has these files as
  // its source.
  run(snapshots_->flushNow());
  const std::size_t orders = registry_->orders.length();
  const std::size_t products = registry_->products.length();
  // With no orders to begin with, the equality below would hold even if nothing had been restored.
  ASSERT_GT(orders, 0u);
  sync_->connected = true;
  sync_->pullFails = true;

  // Restoring the records does not swallow the error: the caller still receives it.
  EXPECT_ANY_THROW(run(forceResync(*container_, screen())));
  EXPECT_EQ(registry_->orders.length(), orders);
  EXPECT_EQ(registry_->products.length(), products);
  EXPECT_FALSE(container_->read(manualSyncInProgressProvider));
}

TEST_F(SettingsSyncActionsTest, UnsentItemsArePendingAndFailedOnes) {
  queue_->health.pending = 2;
  queue_->health.failed = 3;
  queue_->health.synced = 40;
  // 2 pending + 3 failed = 5. The 40 synced items would make any sum that included them stand out.
  EXPECT_EQ(run(unsentQueueItems(*container_)), 5);
}

TEST_F(SettingsSyncActionsTest, TheWipeGivesTheEngineTwoSecondsAndRemovesTheFilesAnyway) {
  fixture_.fill(*registry_, kSyncTenant, 2, 1, 1, now() - 1h);
  run(snapshots_->flushNow());
  const fs::path data = AppPaths::dataDir();
  // Establishes that there is something to delete; otherwise the check after the wipe would pass
  // on a directory that never existed.
  ASSERT_TRUE(fs::exists(data / "cache" / kSyncTenant));
  sync_->disposeHangs = true;

  const auto failures = run(wipeLocalData(*container_));
  // The engine that never stops is reported as one failure while the remaining steps still run.
  // This is an ASSERT because the next line indexes the first entry.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].label, "Encerramento da sincronização");
  EXPECT_FALSE(fs::exists(data / "cache"));
  EXPECT_TRUE(snapshots_->disposed()) << "no snapshot written after the wipe";
  EXPECT_EQ(sync_->calls, std::vector<std::string>{"dispose"});
}

}  // namespace
}  // namespace settings_sync_actions_test
}  // namespace pdv
