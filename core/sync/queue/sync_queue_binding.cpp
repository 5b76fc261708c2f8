#include "core/sync/queue/sync_queue_binding.h"

#include <optional>

#include "core/exceptions/state_error.h"
#include "core/providers/core_providers.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/sync_providers.h"

namespace pdv {

namespace {

class QueueHealthSource final : public SyncQueueHealthSource {
 public:
  explicit QueueHealthSource(std::shared_ptr<SyncQueueService> queue) : queue_(std::move(queue)) {}

  Task<SyncHealth> fetchHealth() override { return fetch(queue_); }
  Task<std::vector<SyncQueueItem>> getPendingItems() override { return queue_->getPendingItems(); }
  Task<std::int64_t> getPendingCount() override { return queue_->getPendingCount(); }
  Signal<void>& changes() override { return queue_->changes(); }

 private:
  // One question after the other, as the status sheet expects them.
  static Task<SyncHealth> fetch(std::shared_ptr<SyncQueueService> queue) {
    const SyncStatusCounts counts = co_await queue->getCountsByStatus();
    const bool urgent = co_await queue->hasUrgentFailures();
    std::optional<SyncQueueItem> oldest = co_await queue->getOldestPendingItem();
    const std::int64_t retrying = co_await queue->getRetryingCount();
    auto count = [&counts](SyncItemStatus::Value status) {
      auto found = counts.find(status);
      return found == counts.end() ? std::int64_t{0} : found->second;
    };
    SyncHealth health;
    health.pending = count(SyncItemStatus::pending);
    health.synced = count(SyncItemStatus::synced);
    health.failed = count(SyncItemStatus::failed);
    health.resolved = count(SyncItemStatus::resolved);
    health.discarded = count(SyncItemStatus::discarded);
    health.retrying = retrying;
    health.hasUrgentFailures = urgent;
    health.oldestPending = std::move(oldest);
    health.isProcessing = queue->isProcessing();
    co_return health;
  }

  std::shared_ptr<SyncQueueService> queue_;
};

}  // namespace

std::shared_ptr<SyncQueueService> buildSyncQueueService(Ref& ref) {
  const SyncTimeSource time = ref.read(syncTimeSourceProvider);
  auto client = ref.read(syncClientProvider);
  // The session's tenant as of now, followed for as long as the service
  // lives; asked afresh by every queue operation.
  auto tenant = std::make_shared<std::optional<std::string>>();
  ref.listen(
      sessionTenantIdProvider, [tenant](const std::optional<std::string>& id) { *tenant = id; },
      true);
  auto store = std::make_shared<FileQueueStore>(*time.scheduler, *time.clock);
  auto* raw = new FileSyncQueueService(
      std::move(store), std::move(client),
      [tenant]() -> std::string {
        if (!*tenant) {
          throw StateError("No authenticated user - cannot access sync queue");
        }
        return **tenant;
      },
      FileSyncQueueService::Dependencies{.scheduler = *time.scheduler, .random = nullptr});
  // The scheduler and clock must outlive the service's timers. They are let
  // go as soon as the service is deleted: the control block (and with it
  // this deleter) lives on while a weak reference to the service sits in a
  // pending timer of that very scheduler, which would otherwise keep itself
  // alive.
  return std::shared_ptr<FileSyncQueueService>(
      raw, [keep = std::optional<SyncTimeSource>(time)](FileSyncQueueService* s) mutable {
        delete s;
        keep.reset();
      });
}

std::shared_ptr<SyncQueueHealthSource> queueHealthSourceOf(
    std::shared_ptr<SyncQueueService> queue) {
  return std::make_shared<QueueHealthSource>(std::move(queue));
}

}  // namespace pdv
