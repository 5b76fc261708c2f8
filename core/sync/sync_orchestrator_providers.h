#pragma once
// The orchestrator, its handler table and the session's snapshot service as
// providers.

#include <memory>
#include <vector>

#include "base/providers/providers.h"
#include "core/data/cache_snapshot_service.h"
#include "core/sync/sync_handler.h"
#include "core/sync/sync_orchestrator.h"

namespace pdv {

// createSyncHandlers over the repository providers.
extern const Provider<std::vector<std::shared_ptr<SyncHandler>>> syncHandlersProvider;

// The snapshot service of the session's tenant, started; none without a
// tenant. Replaced when the tenant changes; the old one is disposed with a
// final write.
extern const Provider<std::shared_ptr<CacheSnapshotService>> cacheSnapshotServiceProvider;

// The platform's network changes, for the orchestrator's reconnect-now.
// Nothing by default; the application binds the platform's monitor.
using ConnectivityWatch = std::function<Subscription(std::function<void(bool)>)>;
extern const Provider<ConnectivityWatch> connectivityWatchProvider;

// Built over the client, the queue, the application's sync wiring and the
// handlers; initialised at once and disposed (with its client) with the
// provider.
extern const Provider<std::shared_ptr<SyncOrchestrator>> syncOrchestratorProvider;

}  // namespace pdv
