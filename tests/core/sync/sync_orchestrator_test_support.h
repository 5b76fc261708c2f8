/*
 * Builds, restarts and tears down the provider container for orchestrator tests and reads back
 * what a sync leaves behind. A test calls connectAndSync(), or buildContainer() when it needs
 * control over the steps, and then looks at stores, snapshot files, cursors and received pulls.
 * The server, the preferences and the temporary folder outlive a container, so building a second
 * one acts as a restart over the same data. Rows loaded from the snapshots must be in the stores
 * before the first sync.
 */
#pragma once
// The orchestrator as the application builds it (providers over the record
// stores, the snapshot service and the preferences in a temporary HOME),
// against the stand-in server on one VirtualTime.

#include <boost/json/array.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/app/app_paths.h"
#include "core/config/app_config.h"
#include "core/data/store_registry.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/print_store_rules.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "core/sync/sync_providers.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_home.h"

namespace pdv::test {

// A session that is signed in from the start and answers at once, so no test has to wait for a
// login or a restore.
class FixedSession final : public SessionSource {
 public:
  Task<std::optional<std::string>> accessToken() override {
    return ready(std::optional<std::string>("standin-token"));
  }
  std::optional<SessionCredentials> getCredentials() override {
    // The tenant must equal kTenant below, because cursors and snapshot folders are looked up by
    // that name.
    return SessionCredentials{.deviceId = "terminal-7", .tenantId = "tenant-1"};
  }
  Task<std::optional<std::string>> lastTenantId() override {
    return ready(std::optional<std::string>("tenant-1"));
  }
  Task<void> tryRestoreSession() override { return ready(); }
  Task<void> onSocketAuthRejected() override { return ready(); }
};

class OrchestratorHarness : public SyncHarness {
 protected:
  static constexpr const char* kTenant = "tenant-1";

  OrchestratorHarness() {
    // home_ is a member, so it already exists when this body runs. Paths resolved by an earlier
    // test are dropped first, so that init() works them out again for the new folder.
    AppPaths::resetForTesting();
    AppPaths::init();
    server_->loadFixtures(fixtureFolder());
    preferences_ = std::make_shared<PreferencesService>(
        PreferencesStore::open(AppPaths::dataDir() / PreferencesStore::kFileName));
  }

  // The order matters: pending saves finish while the container still lives, then the container
  // goes, then leftover work is pumped out. The paths are reset last because that work may still
  // write files.
  ~OrchestratorHarness() override {
    if (container_) {
      if (auto orchestrator = container_->read(syncOrchestratorProvider)) {
        await(orchestrator->whenApplied());
      }
      container_.reset();
    }
    pumpUntilIdle();
    AppPaths::resetForTesting();
  }

  static std::filesystem::path fixtureFolder() {
    return sourceDir() / "tests" / "fixtures" / "sync" / "full";
  }

  // A fresh container (the previous one is disposed first, as a restart of
  // the application would).
  // What every orchestrator container here shares: the stand-in server's
  // addresses, the virtual time, the preferences and session of the
  // temporary HOME. The queue and the application's sync hooks are each
  // test's own.
  std::vector<Override> commonOverrides() {
    AppConfig config = AppConfig::withServer(server_->baseUrl(), "");
    config.syncConfig.wsUrl = server_->wsUrl();
    // The fixture owns time_, so the shared pointer gets a deleter that does nothing. time_ comes
    // from the base class and is therefore destroyed after the container held here.
    std::shared_ptr<VirtualTime> time(&time_, [](VirtualTime*) {});
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(appConfigProvider, config));
    overrides.push_back(overrideWithValue(syncTimeSourceProvider,
                                          SyncTimeSource{.scheduler = time, .clock = time}));
    overrides.push_back(overrideWithValue(preferencesServiceProvider, preferences_));
    overrides.push_back(
        overrideWithValue(sessionSourceProvider, std::shared_ptr<SessionSource>(session_)));
    overrides.push_back(
        overrideWithValue(sessionTenantIdProvider, std::optional<std::string>(kTenant)));
    return overrides;
  }

  void startContainer(std::vector<Override> overrides) {
    container_ = std::make_unique<ProviderContainer>(std::move(overrides));
    snapshots_ = container_->read(cacheSnapshotServiceProvider);
    // As at the application's start: the stored rows come back before any
    // sync, so the cursors and the stores agree.
    await(snapshots_->loadFromCache());
    orchestrator_ = container_->read(syncOrchestratorProvider);
  }

  void buildContainer() {
    // Released before the new container is made, so the two are not alive together. snapshots_ and
    // orchestrator_ still point to the old objects until startContainer() replaces them.
    container_.reset();
    std::vector<Override> overrides = commonOverrides();
    overrides.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    // The hook captures this fixture, so the container must not outlive it; the destructor takes
    // care of that.
    overrides.push_back(overrideWith(syncAppConfigProvider, [this](Ref&) {
      return SyncAppConfig{.resources = applicationPullList(),
                           .onOrdersSynced =
                               [this](const std::vector<OrderModel>& orders) {
                                 syncedOrders_.push_back(orders);
                                 return ready();
                               },
                           .onReconnected = [] {}};
    }));
    startContainer(std::move(overrides));
  }

  // Keeps a container that already exists. A failed ASSERT leaves only this helper, not the test
  // that called it, so the test goes on with its own checks.
  void connectAndSync() {
    if (!container_) {
      buildContainer();
    }
    ASSERT_TRUE(await(orchestrator_->connect(token(), "terminal-7", kTenant)));
    await(orchestrator_->fullSync());
    await(orchestrator_->whenApplied());
  }

  // Looked up again on each call. Do not keep the reference across buildContainer(), which
  // replaces the container behind it.
  StoreRegistry& registry() { return *container_->read(storeRegistryProvider); }

  std::filesystem::path snapshotFile(std::string_view group) const {
    return AppPaths::dataDir() / "cache" / kTenant / (std::string(group) + ".json");
  }

  std::optional<std::string> cursor(ResourceType resource) const {
    return preferences_->getSyncCursor(kTenant, resource.jsonKey());
  }

  // Pull frames the server received, in order: (resource key, cursor).
  std::vector<std::pair<std::string, std::optional<std::string>>> pulls() const {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    for (const auto& frame : server_->receivedFrames()) {
      const auto* action = frame.if_contains("action");
      // Frames without an action, such as a ping, are passed over along with the other sync
      // actions.
      if (action == nullptr || !action->is_string() || action->get_string() != "pull") {
        continue;
      }
      std::optional<std::string> cursor;
      if (const auto* c = frame.if_contains("cursor"); c != nullptr && c->is_string()) {
        cursor = std::string(c->get_string());
      }
      out.emplace_back(std::string(frame.at("resource").as_string()), cursor);
    }
    return out;
  }

  // Waits until the server has seen `count` confirmations.
  bool awaitConfirmations(std::size_t count) {
    // The count is the total since the test began, not the number of new confirmations.
    return pumpFor([&] { return server_->confirmations().size() >= count; });
  }

  // Declared first, so it is created before the members below and destroyed after them; the folder
  // is still there while they shut down.
  TempHome home_;
  std::shared_ptr<PreferencesService> preferences_;
  std::shared_ptr<FixedSession> session_ = std::make_shared<FixedSession>();
  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  std::vector<std::vector<OrderModel>> syncedOrders_;
  std::unique_ptr<ProviderContainer> container_;
  std::shared_ptr<CacheSnapshotService> snapshots_;
  std::shared_ptr<SyncOrchestrator> orchestrator_;
};

}  // namespace pdv::test
