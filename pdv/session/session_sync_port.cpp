/*
 * Adapts the sync orchestrator to the port the session talks to; calls go straight through to it,
 * except that forgetting the credentials and asking for the connection state go to its client.
 */
#include "pdv/session/session_sync_port.h"

#include "core/sync/sync_orchestrator_providers.h"
#include "core/sync/sync_providers.h"

namespace pdv {

OrchestratorSessionPort::OrchestratorSessionPort(std::shared_ptr<SyncOrchestrator> orchestrator)
    : orchestrator_(std::move(orchestrator)) {}

Task<bool> OrchestratorSessionPort::connect(SyncClient::TokenProvider tokenReader,
                                            std::string deviceId, std::string tenantId,
                                            bool replay) {
  return orchestrator_->connect(std::move(tokenReader), std::move(deviceId), std::move(tenantId),
                                replay);
}

Task<void> OrchestratorSessionPort::disconnect(bool forget) {
  // Forgetting passes Credentials::forget to the client itself and bypasses the orchestrator's own
  // disconnect, so whatever that one does besides is not run on this path.
  if (forget) {
    return orchestrator_->client().disconnect(SyncClient::Credentials::forget);
  }
  return orchestrator_->disconnect();
}

Task<void> OrchestratorSessionPort::dispose() {
  return orchestrator_->dispose();
}

Task<void> OrchestratorSessionPort::fullSync() {
  return orchestrator_->fullSync();
}

bool OrchestratorSessionPort::isConnected() const {
  return orchestrator_->client().isConnected();
}

Task<bool> OrchestratorSessionPort::reconnect() {
  return orchestrator_->reconnect();
}

bool OrchestratorSessionPort::isSyncing() const {
  return orchestrator_->isSyncing();
}

const Provider<std::shared_ptr<SessionSyncPort>> sessionSyncPortProvider{
    "sessionSyncPortProvider", [](Ref& ref) -> std::shared_ptr<SessionSyncPort> {
      // Watched, so a replaced orchestrator leads to a new port; a port keeps the orchestrator it
      // was built with and shares its ownership.
      return std::make_shared<OrchestratorSessionPort>(ref.watch(syncOrchestratorProvider));
    }};

const Provider<std::shared_ptr<CacheSnapshotService>> sessionSnapshotServiceProvider{
    "sessionSnapshotServiceProvider",
    [](Ref& ref) { return ref.watch(cacheSnapshotServiceProvider); }};

}  // namespace pdv
