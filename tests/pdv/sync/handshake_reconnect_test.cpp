/*
 * A real sync client connects to the harness's local server while the inbox settings are held
 * back, and the test reads the upgrade requests the server received. The held notifier gives out a
 * task that the test completes by hand, which places the late value after the first connection.
 * Scheduler, clock and sync time source share the harness's virtual time, so pumping drives them
 * together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/config/app_config.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/bindings/handshake_settling.h"
#include "pdv/bindings/pdv_sync_overrides.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace handshake_reconnect_test {
namespace {

using namespace std::chrono_literals;
using namespace pdv::test;

// Shared between the test and the notifier, because the container creates the notifier itself and
// the test needs a way to reach its completer. It is empty until a load has been asked for.
struct HeldInboxLoad {
  std::optional<Completer<InboxSettings>> pending;
};

class HeldInboxSettingsNotifier : public InboxSettingsNotifier {
 public:
  explicit HeldInboxSettingsNotifier(std::shared_ptr<HeldInboxLoad> held)
      : held_(std::move(held)) {}

 protected:
  // Puts a new completer in place and returns its task, so the load stays open until the test
  // completes it. A second call would replace the completer, and the test could then finish the
  // newer load only.
  Task<InboxSettings> readStored(std::shared_ptr<PreferencesService>) override {
    held_->pending.emplace();
    return held_->pending->task();
  }

 private:
  std::shared_ptr<HeldInboxLoad> held_;
};

class HandshakeReconnectTest : public test::SyncHarness {
 protected:
  std::vector<Override> overrides(std::shared_ptr<HeldInboxLoad> held) {
    // The harness owns the VirtualTime; the container only borrows it.
    std::shared_ptr<VirtualTime> borrowed(std::shared_ptr<void>(), &time_);
    // The borrowed pointer owns nothing and deletes nothing, so the container must be gone before
    // the harness and its time_ are.
    return {
        overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(borrowed)),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(borrowed)),
        overrideWithValue(syncTimeSourceProvider,
                          SyncTimeSource{borrowed, std::shared_ptr<const Clock>(borrowed)}),
        overrideWithValue(appConfigProvider, AppConfig::withServer(server_->baseUrl(), "")),
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(PreferencesStore::inMemory())),
        overrideWith(inboxSettingsProvider,
                     [held] { return std::make_shared<HeldInboxSettingsNotifier>(held); }),
        pdvSyncConfigOverride(),
        pdvInboxOptInOverride(),
        pdvPrintStoreOverride(),
    };
  }

  TempHome home_;
};

// The first handshake goes out with the provisional "off" when the inbox
// settings are slow, and the late "on" costs exactly one reconnection.
TEST_F(HandshakeReconnectTest, LateInboxSettingsReconnectOnceInRealtime) {
  auto held = std::make_shared<HeldInboxLoad>();
  ProviderContainer container(overrides(held));

  // Settling has to finish although the inbox load is still open; the connection may not depend on
  // it.
  Task<void> settled = settleHandshakeValues(container);
  ASSERT_TRUE(pumpFor([&] { return settled.isReady(); }));
  std::move(settled).get();
  // Proves that the load was really asked for. Completing it further down would otherwise reach
  // into an empty optional.
  ASSERT_TRUE(held->pending.has_value());

  auto client = container.read(syncClientProvider);
  ASSERT_TRUE(runToCompletion(client->connect(token(), "terminal-7", true, "tenant-1")));
  ASSERT_TRUE(pumpFor(
      [&] { return client->currentConnectionStatus().state == SyncConnectionState::realtime; }));
  ASSERT_EQ(server_->upgradeRequests().size(), 1u);
  EXPECT_EQ(server_->upgradeRequests()[0].pathAndQuery.find("inbox=1"), std::string::npos);

  held->pending->complete(InboxSettings{.enabled = true});
  // The request count is awaited before the state: the state already reads realtime from the first
  // connection, so waiting for it alone could succeed before any reconnection began.
  ASSERT_TRUE(pumpFor([&] { return server_->upgradeRequests().size() == 2u; }));
  ASSERT_TRUE(pumpFor(
      [&] { return client->currentConnectionStatus().state == SyncConnectionState::realtime; }));
  EXPECT_NE(server_->upgradeRequests()[1].pathAndQuery.find("&inbox=1"), std::string::npos);
  // Nothing else is pending: no second reconnection follows.
  ASSERT_TRUE(pumpUntilIdle());
  // The check comes after the loop has gone idle, since a surplus reconnection would show up only
  // once its work had run.
  EXPECT_EQ(server_->upgradeRequests().size(), 2u);

  // Pumped to its end here, while the container and the server still exist.
  Task<void> disconnected = client->disconnect();
  pumpFor([&] { return disconnected.isReady(); });
}

}  // namespace
}  // namespace handshake_reconnect_test
}  // namespace pdv
