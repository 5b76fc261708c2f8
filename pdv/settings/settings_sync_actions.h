#pragma once
// What the sync and local data cards of the settings page do, apart from
// their screens: going offline and back, connecting for a manual sync, the
// manual and the forced full sync, and stopping every writer before the
// local data wipe. Each takes the container; the screens pass what they
// need of themselves as functions.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/settings/app_data_cleaner.h"

namespace pdv {

struct ManualSyncScreen {
  // False once the card left the screen.
  std::function<bool()> mounted;
  // Replaces the location with the sync progress screen.
  std::function<void()> showProgress;
};

// Offline: disconnects, then raises the manual offline flag. Online:
// reconnects with the session's credentials; the flag drops only when that
// worked. True when the flag now says what was asked.
Task<bool> setManualOffline(ProviderContainer& container, bool offline);

// Connected already, or connected now with the session's credentials (no
// replay), after which the session leaves its offline mode. Leaves the
// manual offline flag alone.
Task<bool> ensureSyncConnected(ProviderContainer& container);

// The manual-sync flag is up exactly while `action` runs; a failure of the
// action is passed on after the flag dropped.
Task<void> runManualSync(ProviderContainer& container, ManualSyncScreen screen,
                         std::function<Task<void>()> action);

// "Sincronizar": connect when needed, then one full sync as a manual sync.
Task<void> syncNow(ProviderContainer& container, ManualSyncScreen screen);

// Items of the outgoing queue that never reached the server (pending and
// failed); 0 when the queue cannot be read.
Task<std::int64_t> unsentQueueItems(ProviderContainer& container);

// "Forçar Resync" once confirmed: needs a live connection and an idle sync
// engine (otherwise nothing is cleared and false comes back); then forgets
// the tenant's pull cursors and the records in memory and pulls everything
// again. When that pull fails, the stores are filled again from the
// snapshot files before the failure is passed on.
Task<bool> forceResync(ProviderContainer& container, ManualSyncScreen screen);

// The wipe of the local data card after its confirmation: stops the sync
// engine (2 s at most; a failure or the time running out is one failure
// labelled "Encerramento da sincronização"), abandons the snapshot writer,
// then removes everything through AppDataCleaner. The failures in the order
// they happened.
Task<std::vector<AppDataWipeFailure>> wipeLocalData(ProviderContainer& container);

}  // namespace pdv
