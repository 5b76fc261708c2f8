#pragma once
// The sync engine as the rest of the application sees it: the client, the
// application's wiring and handshake values, and the derived values screens
// watch. The orchestrator, queue and handler providers join these later.

#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "core/providers/core_providers.h"
#include "core/sync/connection_status.h"
#include "core/sync/sync_app_config.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_health.h"
#include "core/sync/sync_session_state.h"

namespace pdv {

// The timers and clocks of the sync engine: the application's scheduler and
// clock unless a test binds its own here.
struct SyncTimeSource {
  std::shared_ptr<Scheduler> scheduler;
  std::shared_ptr<const Clock> clock;
};
extern const Provider<SyncTimeSource> syncTimeSourceProvider;

// ---- Configuration (the application overrides these) ----

extern const Provider<bool> syncStopsAfterRepeatedAuthRejectionProvider;
// Reading it without the application's override fails with
// "Override syncAppConfigProvider in the app".
extern const Provider<SyncAppConfig> syncAppConfigProvider;
extern const Provider<bool> syncInboxOptInProvider;
extern const Provider<std::optional<std::string>> syncPrintStoreProvider;

// ---- The client ----

// One client per container. Forwards every change of the handshake values
// to it, and makes its server-corrected time the ServerClock while it lives.
extern const Provider<std::shared_ptr<SyncClient>> syncClientProvider;

extern const StreamProvider<ConnectionStatus> connectionStateStreamProvider;
// disconnected until the stream delivers; error if it fails.
extern const Provider<SyncConnectionState> connectionStateProvider;
extern const StreamProvider<SyncSessionState> syncSessionStateStreamProvider;
// Idle while loading; failed (no resources) if the stream fails.
extern const Provider<SyncSessionState> syncSessionStateProvider;
extern const Provider<bool> isSyncingProvider;
extern const StreamProvider<std::string> syncAuthErrorProvider;

// ---- Outgoing queue health ----

// The queue's side of the health views: the container's queue service
// (syncQueueServiceProvider).
extern const Provider<std::shared_ptr<SyncQueueHealthSource>> syncQueueHealthSourceProvider;
extern const StreamProvider<SyncHealth> syncHealthStreamProvider;
// The zero value while loading or after a failed read.
extern const Provider<SyncHealth> syncHealthProvider;
extern const StreamProvider<std::vector<SyncQueueItem>> pendingSyncItemsStreamProvider;
extern const StreamProvider<std::int64_t> pendingSyncCountStreamProvider;

// The stored last connection activity of the signed-in tenant, read at once
// and every 10 s.
extern const StreamProvider<std::optional<UtcTime>> lastConnectionActivityProvider;

// ---- Operator switches ----

class ManualSyncInProgressNotifier : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void start() { setState(true); }
  void stop() { setState(false); }
};

class ManualOfflineModeNotifier : public Notifier<bool> {
 public:
  bool build(Ref&) override { return false; }
  void set(bool offline) { setState(offline); }
};

extern const NotifierProvider<ManualSyncInProgressNotifier> manualSyncInProgressProvider;
extern const NotifierProvider<ManualOfflineModeNotifier> manualOfflineModeProvider;

}  // namespace pdv
