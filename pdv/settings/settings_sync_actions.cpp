/*
 * Coroutines that drive the sync engine and the local stores through providers read from a
 * ProviderContainer. The plain and the forced sync share one path: ensureSyncConnected() first,
 * then runManualSync() around an action that ends in fullSync(); the forced one empties the stores
 * inside that action before pulling. The offline and in-progress flags live in the container's
 * notifiers, so nothing is kept here between calls. The container comes in by reference and is
 * read again after suspensions, so it must outlive each task. The wipe stands apart and runs its
 * steps in a fixed order, stopping the writers before the files are removed.
 */
#include "pdv/settings/settings_sync_actions.h"

#include <stdexcept>

#include "base/error_text.h"
#include "core/data/store_registry.h"
#include "core/logging/log_entry_repository.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/async/finishes_within.h"
#include "pdv/exit/close_app.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_sync_port.h"

namespace pdv {

namespace {

constexpr const char* kSyncActionsLogger = "SettingsSync";

// A std::exception ends here as a log line: by the time this runs the connection is up, and the
// callers should still report that success.
void leaveSessionOfflineMode(ProviderContainer& container) {
  try {
    container.read(authNotifierProvider.notifier()).clearOfflineMode();
  } catch (const std::exception& error) {
    createLogger(kSyncActionsLogger)->warn("Offline mode not cleared: {}", error.what());
  }
}

// Reloads the tenant's snapshot files into the (emptied) stores.
Task<void> reloadFromSnapshots(ProviderContainer& container) {
  // The one caller is already handling a failed pull and rethrows that error afterwards, so a
  // second failure here is logged instead of taking its place.
  try {
    std::shared_ptr<CacheSnapshotService> snapshots =
        container.read(sessionSnapshotServiceProvider);
    if (!snapshots) {
      co_return;
    }
    Task<void> loading = snapshots->loadFromCache();
    co_await std::move(loading);
    createLogger(kSyncActionsLogger)->info("Stores reloaded from the snapshot files");
  } catch (const std::exception& error) {
    createLogger(kSyncActionsLogger)
        ->error("Stores not reloaded from the snapshot files: {}", error.what());
  }
}

}  // namespace

Task<bool> setManualOffline(ProviderContainer& container, bool offline) {
  std::shared_ptr<SessionSyncPort> sync = container.read(sessionSyncPortProvider);
  if (offline) {
    // The flag rises after the disconnect has finished; if disconnect() throws, the flag keeps its
    // old value and the caller gets the exception.
    Task<void> dropping = sync->disconnect();
    co_await std::move(dropping);
    container.read(manualOfflineModeProvider.notifier()).set(true);
    co_return true;
  }
  Task<bool> reconnecting = sync->reconnect();
  const bool connected = co_await std::move(reconnecting);
  // A refused reconnect returns before either flag is touched, so the app goes on showing the
  // offline state it is still in.
  if (!connected) {
    co_return false;
  }
  leaveSessionOfflineMode(container);
  container.read(manualOfflineModeProvider.notifier()).set(false);
  co_return true;
}

Task<bool> ensureSyncConnected(ProviderContainer& container) {
  std::shared_ptr<SessionSyncPort> sync = container.read(sessionSyncPortProvider);
  if (sync->isConnected()) {
    co_return true;
  }
  std::shared_ptr<SessionSource> source = container.read(sessionSourceProvider);
  const std::optional<SessionCredentials> credentials = source->getCredentials();
  if (!credentials) {
    co_return false;
  }
  // The lambda shares ownership of the source and asks for the token at each call, so the client
  // does not hold on to the token that was current when it connected.
  SyncClient::TokenProvider token = [source] { return source->accessToken(); };
  Task<bool> connecting =
      sync->connect(std::move(token), credentials->deviceId, credentials->tenantId, false);
  if (!co_await std::move(connecting)) {
    co_return false;
  }
  leaveSessionOfflineMode(container);
  co_return true;
}

Task<void> runManualSync(ProviderContainer& container, ManualSyncScreen screen,
                         std::function<Task<void>()> action) {
  container.read(manualSyncInProgressProvider.notifier()).start();
  // An empty `mounted` counts as gone here, so no progress screen is shown without it. syncNow()
  // and forceResync() read an empty `mounted` the other way and carry on.
  if (screen.mounted && screen.mounted() && screen.showProgress) {
    screen.showProgress();
  }
  // The exception is parked so that stop() below runs on success and failure alike; catching
  // everything covers errors that do not derive from std::exception.
  std::exception_ptr failure;
  try {
    Task<void> running = action();
    co_await std::move(running);
  } catch (...) {
    failure = std::current_exception();
  }
  container.read(manualSyncInProgressProvider.notifier()).stop();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

Task<void> syncNow(ProviderContainer& container, ManualSyncScreen screen) {
  Task<bool> connecting = ensureSyncConnected(container);
  // The card may have left the screen while the connection was being made; the sync is then
  // dropped, though the connection stays up.
  if (!co_await std::move(connecting) || (screen.mounted && !screen.mounted())) {
    co_return;
  }
  std::shared_ptr<SessionSyncPort> sync = container.read(sessionSyncPortProvider);
  std::function<Task<void>()> action = [sync] { return sync->fullSync(); };
  Task<void> running = runManualSync(container, std::move(screen), std::move(action));
  co_await std::move(running);
}

Task<std::int64_t> unsentQueueItems(ProviderContainer& container) {
  try {
    std::shared_ptr<SyncQueueHealthSource> queue = container.read(syncQueueHealthSourceProvider);
    Task<SyncHealth> reading = queue->fetchHealth();
    const SyncHealth health = co_await std::move(reading);
    // Both kinds count as unsent: 3 pending and 2 failed items give 5.
    co_return health.pending + health.failed;
  } catch (const std::exception& error) {
    createLogger(kSyncActionsLogger)->warn("Queue not read before the resync: {}", error.what());
  }
  co_return 0;
}

namespace {

// Runs inside the manual sync: cursors and stores are cleared only while a
// pull can really follow, and a failed pull gives the stores back what the
// snapshot files hold.
Task<void> clearAndPullEverything(ProviderContainer* container,
                                  std::optional<SessionCredentials> credentials,
                                  std::shared_ptr<bool> started) {
  std::shared_ptr<SessionSyncPort> sync = container->read(sessionSyncPortProvider);
  // forceResync() has already connected, but the progress screen was opened since then, so the
  // state is checked again right before anything is cleared. Returning here leaves `started`
  // false, which forceResync() hands back as its result.
  if (!sync->isConnected() || sync->isSyncing()) {
    createLogger(kSyncActionsLogger)
        ->warn("Forced resync skipped: the connection is gone or a sync is running");
    co_return;
  }
  *started = true;
  if (credentials) {
    container->read(preferencesServiceProvider)->clearSyncCursors(credentials->tenantId);
  }
  container->read(storeRegistryProvider)->clear();
  std::exception_ptr failure;
  try {
    Task<void> pulling = sync->fullSync();
    co_await std::move(pulling);
  } catch (...) {
    // A catch block may not contain co_await, so the error is kept and the reload from the
    // snapshot files is awaited after the block.
    failure = std::current_exception();
  }
  if (failure) {
    createLogger(kSyncActionsLogger)->error("Forced resync failed: {}", errorText(failure));
    Task<void> reloading = reloadFromSnapshots(*container);
    co_await std::move(reloading);
    std::rethrow_exception(failure);
  }
}

}  // namespace

Task<bool> forceResync(ProviderContainer& container, ManualSyncScreen screen) {
  Task<bool> connecting = ensureSyncConnected(container);
  if (!co_await std::move(connecting) || (screen.mounted && !screen.mounted())) {
    co_return false;
  }
  std::optional<SessionCredentials> credentials;
  try {
    credentials = container.read(sessionSourceProvider)->getCredentials();
  } catch (const std::exception& error) {
    createLogger(kSyncActionsLogger)->warn("No session credentials: {}", error.what());
  }
  // The action returns no value through runManualSync(), so this shared flag carries back whether
  // the clearing began. It is shared because the action and this coroutine both hold it.
  auto started = std::make_shared<bool>(false);
  ProviderContainer* where = &container;
  std::function<Task<void>()> action = [where, credentials, started] {
    return clearAndPullEverything(where, credentials, started);
  };
  Task<void> running = runManualSync(container, std::move(screen), std::move(action));
  co_await std::move(running);
  co_return *started;
}

Task<std::vector<AppDataWipeFailure>> wipeLocalData(ProviderContainer& container) {
  std::vector<AppDataWipeFailure> failures;
  std::shared_ptr<Scheduler> scheduler = container.read(schedulerProvider);
  // Nothing may write a snapshot, a queue item or a sync preference while
  // the files go.
  std::exception_ptr stopFailure;
  // Each step of the wipe catches its own failure, so a sync engine that will not stop does not
  // keep the later steps from running.
  try {
    std::shared_ptr<SessionSyncPort> sync = container.read(sessionSyncPortProvider);
    Task<bool> stopping = finishesWithin(*scheduler, kSyncShutdownLimit, sync->dispose());
    if (!co_await std::move(stopping)) {
      // Running out of time is turned into an exception so that it takes the same route as a
      // dispose() that throws: one log line and one entry in the list.
      throw std::runtime_error("the sync engine did not stop within 2 s");
    }
  } catch (...) {
    stopFailure = std::current_exception();
  }
  if (stopFailure) {
    createLogger("LocalDataCard")
        ->error("Sync orchestrator dispose failed before wipe: {}", errorText(stopFailure));
    failures.push_back({"Encerramento da sincronização", stopFailure});
  }
  // A missing snapshot service is skipped, and a failure here is logged without an entry in the
  // returned list.
  try {
    if (std::shared_ptr<CacheSnapshotService> snapshots =
            container.read(sessionSnapshotServiceProvider)) {
      snapshots->abandon();
    }
  } catch (const std::exception& error) {
    createLogger("LocalDataCard")->warn("Snapshot writer not abandoned: {}", error.what());
  }
  try {
    // The log store writes into the data directory; what is logged while
    // and after it goes must not bring it back.
    container.read(logEntryRepositoryProvider)->detachFile();
  } catch (...) {
    failures.push_back({LogEntryRepository::kFileName, std::current_exception()});
  }
  std::vector<AppDataWipeFailure> removed;
  try {
    Task<std::vector<AppDataWipeFailure>> wiping =
        container.read(appDataCleanerProvider)->wipeAll();
    removed = co_await std::move(wiping);
  } catch (...) {
    // When wipeAll() throws instead of returning its list, this single entry stands for the whole
    // removal.
    removed.push_back({"diretório de dados", std::current_exception()});
  }
  // The cleaner's entries go last: a sync stop that timed out followed by two failed removals
  // gives three entries, the sync one first.
  failures.insert(failures.end(), removed.begin(), removed.end());
  co_return failures;
}

}  // namespace pdv
