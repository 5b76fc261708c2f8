#pragma once
// How the application gets its outgoing queue: syncQueueServiceProvider
// builds a FileSyncQueueService over a new FileQueueStore, the container's
// sync client and the session tenant, and the queue health views read it
// through syncQueueHealthSourceProvider.

#include <memory>

#include "base/providers/providers.h"
#include "core/sync/sync_health.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

// The real queue service of a container (what syncQueueServiceProvider
// builds unless a test overrides it).
std::shared_ptr<SyncQueueService> buildSyncQueueService(Ref& ref);

// The health views' side of a queue service.
std::shared_ptr<SyncQueueHealthSource> queueHealthSourceOf(std::shared_ptr<SyncQueueService> queue);

}  // namespace pdv
