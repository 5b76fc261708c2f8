#pragma once
// Ties the record stores and their snapshot files to the operator's session:
// fills the stores from the last tenant's files at start-up (warm cache),
// writes them on pause, empties them when the session ends.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/sync/sync_queue_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class SessionCacheKeeper {
 public:
  // Builds the loader of a tenant's files (a fresh, unstarted service).
  using LoaderFactory = std::function<std::shared_ptr<CacheSnapshotService>(std::string tenantId)>;

  SessionCacheKeeper(StoreRegistry& registry, DataChangeNotifier& notifier,
                     std::function<std::shared_ptr<SyncQueueService>()> queueService,
                     std::function<Task<std::optional<std::string>>()> lastTenantId,
                     LoaderFactory makeLoader);

  bool warmLoaded() const { return warmLoaded_; }
  void setWarmLoaded(bool value) { warmLoaded_ = value; }

  // Never fails; without a known tenant nothing is loaded or announced.
  Task<void> loadWarmCache(std::optional<std::string> tenantId = std::nullopt);
  void track(std::shared_ptr<CacheSnapshotService> service, std::string tenantId);
  void flushOnPause();
  void clearSessionStores();
  void reset() { warmLoaded_ = false; }

 private:
  static Task<void> runLoad(SessionCacheKeeper* self, std::optional<std::string> tenantId);

  StoreRegistry& registry_;
  DataChangeNotifier& notifier_;
  std::function<std::shared_ptr<SyncQueueService>()> queueService_;
  std::function<Task<std::optional<std::string>>()> lastTenantId_;
  LoaderFactory makeLoader_;
  std::shared_ptr<spdlog::logger> logger_;
  bool warmLoaded_ = false;
  std::shared_ptr<CacheSnapshotService> trackedService_;
  std::optional<std::string> trackedTenantId_;
};

}  // namespace pdv
