#pragma once
// What the session needs of the sync engine: connect with the session's
// credentials, run the first full sync, disconnect, shut down. Bound to the
// sync orchestrator; tests put recording ports in its place.

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/data/cache_snapshot_service.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_orchestrator.h"

namespace pdv {

class SessionSyncPort {
 public:
  virtual ~SessionSyncPort() = default;
  // Remembers the tenant and opens the socket; true when connected.
  virtual Task<bool> connect(SyncClient::TokenProvider tokenReader, std::string deviceId,
                             std::string tenantId, bool replay = false) = 0;
  // Closes the socket; with `forget` the credentials are dropped so nothing
  // (back-off, connectivity changes) reconnects by itself.
  virtual Task<void> disconnect(bool forget = false) = 0;
  // Shuts the engine down for the exit.
  virtual Task<void> dispose() = 0;
  // One full pull of every configured resource.
  virtual Task<void> fullSync() = 0;
  virtual bool isConnected() const = 0;
  // Connects again with the remembered credentials (events replayed) and,
  // on success, leaves the session's offline mode; false when it could not.
  virtual Task<bool> reconnect() { return ready(false); }
  // A full sync is running; another one would be skipped.
  virtual bool isSyncing() const { return false; }
};

// Over the sync orchestrator: its connect, full sync and shutdown; a
// disconnect that forgets the credentials goes to its client, which is what
// keeps back-off and network changes from reconnecting.
class OrchestratorSessionPort final : public SessionSyncPort {
 public:
  explicit OrchestratorSessionPort(std::shared_ptr<SyncOrchestrator> orchestrator);
  Task<bool> connect(SyncClient::TokenProvider tokenReader, std::string deviceId,
                     std::string tenantId, bool replay = false) override;
  Task<void> disconnect(bool forget = false) override;
  Task<void> dispose() override;
  Task<void> fullSync() override;
  bool isConnected() const override;
  Task<bool> reconnect() override;
  bool isSyncing() const override;

 private:
  std::shared_ptr<SyncOrchestrator> orchestrator_;
};

// The orchestrator's port by default.
extern const Provider<std::shared_ptr<SessionSyncPort>> sessionSyncPortProvider;

// The signed-in tenant's snapshot service, or none: the one the orchestrator
// writes through.
extern const Provider<std::shared_ptr<CacheSnapshotService>> sessionSnapshotServiceProvider;

}  // namespace pdv
