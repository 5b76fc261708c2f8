/*
 * Reads the sync providers through a real ProviderContainer whose outer dependencies are replaced,
 * so that what they return depends only on the test. Each container takes its replacements from
 * one fixture method, which feeds in virtual time, a local server address, in-memory preferences
 * and a switchable inbox flag. The tests then change an input, such as the flag or the queue's
 * change signal, and look at what the providers report afterwards. Results that arrive
 * asynchronously need the main loop pumped before they can be read.
 */
#include "core/sync/sync_providers.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/store/preferences_store.h"
#include "core/sync/server_clock.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace sync_providers_test {
namespace {

using namespace std::chrono_literals;

// Starts at false and makes setState callable from a test, so the inbox opt-in can flip while a
// container is alive.
class FlagNotifier : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void set(bool value) { setState(value); }
};
const NotifierProvider<FlagNotifier> inboxSwitch{"inboxSwitch"};

class CountingHealthSource final : public SyncQueueHealthSource {
 public:
  Task<SyncHealth> fetchHealth() override {
    ++reads;
    SyncHealth health;
    // The pending count equals the number of fetches so far, so a health value tells which fetch
    // produced it.
    health.pending = reads;
    return ready(health);
  }
  Task<std::vector<SyncQueueItem>> getPendingItems() override {
    return ready(std::vector<SyncQueueItem>{});
  }
  Task<std::int64_t> getPendingCount() override { return ready(std::int64_t{reads}); }
  Signal<void>& changes() override { return changes_; }

  int reads = 0;
  Signal<void> changes_;
};

class SyncProvidersTest : public ::testing::Test {
 protected:
  // Both time pointers share ownership with time_ while pointing at its Scheduler and Clock sides,
  // so timers and timestamps come from one VirtualTime that outlives the fixture's own reference
  // if need be.
  std::vector<Override> overrides() {
    return {
        overrideWithValue(syncTimeSourceProvider,
                          SyncTimeSource{std::shared_ptr<Scheduler>(time_, time_.get()),
                                         std::shared_ptr<const Clock>(time_, time_.get())}),
        overrideWithValue(appConfigProvider,
                          AppConfig::withServer("http://127.0.0.1:9", "http://127.0.0.1:9")),
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())),
        overrideWith(syncInboxOptInProvider, [](Ref& ref) { return ref.watch(inboxSwitch); }),
        overrideWithValue(syncPrintStoreProvider, std::optional<std::string>("s-1")),
    };
  }

  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
};

TEST_F(SyncProvidersTest, TheClientFollowsTheHandshakeValuesAndOwnsTheServerClock) {
  const UtcTime fixed{std::chrono::seconds(1'000)};
  // A fixed source of 1,000 s is in force before the container exists. It makes the last check
  // meaningful: after disposal the clock must not read this value again.
  ScopedServerClockSource outer([fixed] { return fixed; });
  {
    ProviderContainer container(overrides());
    auto client = container.read(syncClientProvider);
    EXPECT_EQ(client->printStore(), "s-1");
    EXPECT_FALSE(client->inboxOptIn());
    container.read(inboxSwitch.notifier()).set(true);
    // The client was read before the flip, so the same object has to report the new opt-in; a
    // replacement client would not satisfy this.
    EXPECT_TRUE(client->inboxOptIn());
    // The client's clock is the virtual one now.
    EXPECT_EQ(ServerClock::now(), std::chrono::floor<std::chrono::microseconds>(time_->nowUtc()));
    EXPECT_EQ(container.read(connectionStateProvider), SyncConnectionState::disconnected);
    EXPECT_FALSE(container.read(isSyncingProvider));
    EXPECT_EQ(container.read(syncSessionStateProvider), SyncSessionState::idle());
  }
  // Disposing the provider puts the device clock back.
  EXPECT_NE(ServerClock::now(), fixed);
}

TEST_F(SyncProvidersTest, TheAppConfigMustBeOverridden) {
  ProviderContainer container(overrides());
  try {
    container.read(syncAppConfigProvider);
    // Reached only when the read returns normally, which would mean the provider has a usable
    // default.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Override syncAppConfigProvider in the app");
  }
  EXPECT_TRUE(container.read(syncStopsAfterRepeatedAuthRejectionProvider));
}

TEST_F(SyncProvidersTest, HealthIsZeroForAnEmptyQueueAndRereadOnEveryChange) {
  {
    ProviderContainer container(overrides());
    auto sub = container.listen(syncHealthProvider, [](const SyncHealth&) {});
    test::pumpPending();
    EXPECT_EQ(container.read(syncHealthProvider), SyncHealth::zero());
  }
  auto source = std::make_shared<CountingHealthSource>();
  auto list = overrides();
  list.push_back(overrideWithValue(syncQueueHealthSourceProvider,
                                   std::shared_ptr<SyncQueueHealthSource>(source)));
  ProviderContainer container(std::move(list));
  auto sub = container.listen(syncHealthProvider, [](const SyncHealth&) {});
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(syncHealthProvider).pending == 1; }));
  // Two changes in a row must cause two more fetches: one initial read plus two gives pending 3.
  // If they were merged into one fetch, the count would stop at 2 and the wait would fail.
  source->changes_.emit();
  source->changes_.emit();
  ASSERT_TRUE(test::pumpUntil([&] { return container.read(syncHealthProvider).pending == 3; }));
}

TEST_F(SyncProvidersTest, OperatorSwitchesStartOff) {
  ProviderContainer container(overrides());
  EXPECT_FALSE(container.read(manualSyncInProgressProvider));
  container.read(manualSyncInProgressProvider.notifier()).start();
  EXPECT_TRUE(container.read(manualSyncInProgressProvider));
  container.read(manualOfflineModeProvider.notifier()).set(true);
  EXPECT_TRUE(container.read(manualOfflineModeProvider));
}

}  // namespace
}  // namespace sync_providers_test
}  // namespace pdv
