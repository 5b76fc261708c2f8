/*
 * Fills the shared stores from a tenant's snapshot files and later flushes or disposes the tracked
 * snapshot service. A successful load and the clearing at session end both finish by announcing
 * every resource, so listeners re-read. A failed load or write becomes a warning in the log.
 */
#include "core/data/session_cache_keeper.h"

#include <spdlog/spdlog.h>

#include "base/error_text.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

// Logs a failure of a write that nobody waits for.
Task<void> logFailure(Task<void> work, std::shared_ptr<spdlog::logger> logger,
                      std::string message) {
  // Task, logger and message are taken by value, so the coroutine still owns them after its caller
  // has detached it.
  std::exception_ptr failure;
  try {
    co_await work;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    logger->warn("{}: {}", message, errorText(failure));
  }
}

}  // namespace

SessionCacheKeeper::SessionCacheKeeper(
    StoreRegistry& registry, DataChangeNotifier& notifier,
    std::function<std::shared_ptr<SyncQueueService>()> queueService,
    std::function<Task<std::optional<std::string>>()> lastTenantId, LoaderFactory makeLoader)
    : registry_(registry),
      notifier_(notifier),
      queueService_(std::move(queueService)),
      lastTenantId_(std::move(lastTenantId)),
      makeLoader_(std::move(makeLoader)),
      logger_(createLogger("SessionCacheKeeper")) {}

Task<void> SessionCacheKeeper::loadWarmCache(std::optional<std::string> tenantId) {
  // Set before the load has run and left set if it fails; only reset() or setWarmLoaded() turns it
  // back.
  warmLoaded_ = true;
  return runLoad(this, std::move(tenantId));
}

Task<void> SessionCacheKeeper::runLoad(SessionCacheKeeper* self,
                                       std::optional<std::string> tenantId) {
  // Only a raw pointer to the keeper is held across the awaits, so the keeper must outlive the
  // returned task.
  std::exception_ptr failure;
  try {
    if (!tenantId) {
      Task<std::optional<std::string>> last = self->lastTenantId_();
      tenantId = co_await last;
    }
    if (tenantId) {
      auto loader = self->makeLoader_(*tenantId);
      Task<void> load = loader->loadFromCache();
      co_await load;
      // Reached only when the load threw nothing; a failed load announces no change.
      self->notifier_.notifyAll();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self->logger_->warn("Warm cache load failed; cold start: {}", errorText(failure));
  }
}

void SessionCacheKeeper::track(std::shared_ptr<CacheSnapshotService> service,
                               std::string tenantId) {
  trackedService_ = std::move(service);
  trackedTenantId_ = std::move(tenantId);
}

void SessionCacheKeeper::flushOnPause() {
  if (trackedService_) {
    logFailure(trackedService_->flushNow(), logger_, "Cache flush on pause failed").detach();
  }
}

// Both tracked fields are emptied as they are read, so a second call has nothing to dispose or
// forget, but it still clears the stores and announces.
void SessionCacheKeeper::clearSessionStores() {
  if (auto service = std::exchange(trackedService_, nullptr)) {
    // The dispose takes its snapshots now, before the stores are emptied.
    logFailure(service->dispose(), logger_, "Cache flush on session end failed").detach();
  }
  if (auto tenant = std::exchange(trackedTenantId_, std::nullopt)) {
    if (auto queue = queueService_ ? queueService_() : nullptr) {
      queue->forgetTenant(*tenant);
    }
  }
  registry_.clear();
  notifier_.notifyAll();
}

}  // namespace pdv
