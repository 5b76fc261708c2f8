#pragma once
// The outgoing queue service: stores each local change through the
// FileQueueStore and pushes pending items over the SyncClient, one at a time,
// oldest first, only the newest item of each record. Failed pushes come back
// after a growing delay; an item that failed five times waits as failed and
// gets one more attempt every 15 minutes.
//
// Passes never overlap: a pass started while an older one is still winding
// down (the connection dropped and came back quickly) waits for it to stop.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "base/async/async_chain.h"
#include "base/async/subscription.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/sync/connection_status.h"
#include "core/sync/queue/file_queue_store.h"
#include "core/sync/sync_queue_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class SyncClient;

class FileSyncQueueService final : public SyncQueueService,
                                   public std::enable_shared_from_this<FileSyncQueueService> {
 public:
  using Duration = Scheduler::Duration;
  // The signed-in tenant's id; throws when nobody is signed in.
  using TenantSource = std::function<std::string()>;

  static constexpr auto kBatchDelay = std::chrono::seconds(1);
  static constexpr auto kFailedRetryPeriod = std::chrono::minutes(15);
  static constexpr auto kPushTimeout = std::chrono::seconds(30);
  static constexpr std::int64_t kMaxRetries = 5;
  static constexpr std::int64_t kAutoRetryCount = 4;

  struct Dependencies {
    Scheduler& scheduler;
    // Uniform in [0, 1) for the back-off jitter; a seeded generator when empty.
    std::function<double()> random;
  };

  FileSyncQueueService(std::shared_ptr<FileQueueStore> store, std::shared_ptr<SyncClient> client,
                       TenantSource tenant, Dependencies dependencies);
  ~FileSyncQueueService() override;

  // 10 s × 2^min(max(n,0),6), ±20 % jitter, whole milliseconds.
  Duration retryDelayFor(std::int64_t retryCount);

  Task<std::string> enqueue(boost::json::object record, ResourceType resource) override;
  Task<void> removeItem(std::string eventId) override;
  void forgetTenant(const std::string& tenantId) override;

  void initialize() override;
  Task<void> processQueue() override;
  bool isProcessing() const override { return isProcessing_; }

  Task<std::vector<SyncQueueItem>> getPendingItems() override;
  Task<std::vector<SyncQueueItem>> getFailedItems() override;
  Task<std::vector<SyncQueueItem>> getAllItems() override;
  Task<std::vector<SyncQueueItem>> getSyncedItems() override;
  Task<std::vector<SyncQueueItem>> getItemsByStatus(SyncItemStatus status) override;
  Task<std::optional<SyncQueueItem>> getOldestPendingItem() override;
  Task<std::vector<SyncQueueItem>> getUnsentItems() override;
  Task<std::int64_t> getPendingCount() override;
  Task<std::int64_t> getRetryingCount() override;
  Task<std::int64_t> getUnattemptedCount() override;
  Task<SyncStatusCounts> getCountsByStatus() override;
  Task<bool> hasUrgentFailures() override;

  Task<bool> retryResourceKeepingHistory() override;
  Task<void> retryFailedItems() override;
  Task<void> retryItem(std::string eventId) override;
  Task<void> discardItem(std::string eventId) override;
  Task<void> markAsResolved(std::string eventId, std::optional<std::string> note,
                            std::string resolvedBy) override;
  Task<std::int64_t> cleanupOldSyncedItems() override;

  Signal<void>& changes() override { return store_->changes(); }

  FileQueueStore& store() { return *store_; }

  // Timers waiting now (for tests and diagnostics).
  bool batchTimerActive() const { return batchTimer_.active(); }
  bool retryTimerActive() const { return retryTimer_.active(); }
  bool failedItemsTimerActive() const { return failedItemsTimer_.active(); }

 private:
  bool connected() const;
  void onConnectionStateChanged(const ConnectionStatus& status);
  void startPassIfIdle();
  static Task<void> runPass(std::shared_ptr<FileSyncQueueService> self, std::uint64_t pass);
  static Task<void> passBody(std::shared_ptr<FileSyncQueueService> self, std::uint64_t pass);
  static Task<void> processItem(std::shared_ptr<FileSyncQueueService> self, SyncQueueItem item);
  static Task<std::vector<SyncQueueItem>> deduplicate(std::shared_ptr<FileSyncQueueService> self,
                                                      std::vector<SyncQueueItem> items);
  static Task<void> scheduleRetryIfNeeded(std::shared_ptr<FileSyncQueueService> self);
  static Task<void> triggerProcessing(std::shared_ptr<FileSyncQueueService> self);
  static Task<void> initializeStore(std::shared_ptr<FileSyncQueueService> self);

  std::shared_ptr<FileQueueStore> store_;
  std::shared_ptr<SyncClient> client_;
  TenantSource tenant_;
  Scheduler& scheduler_;
  std::function<double()> random_;
  std::shared_ptr<spdlog::logger> logger_;

  bool isProcessing_ = false;
  // Passes run through this chain one after another; the visible flag is
  // cleared at once when the connection drops, the chain keeps a late pass
  // waiting until the old one has left its loop.
  AsyncChain passChain_;
  std::uint64_t passCounter_ = 0;
  std::uint64_t currentPass_ = 0;

  Timer batchTimer_;
  Timer retryTimer_;
  Timer failedItemsTimer_;
  Subscription connectionSubscription_;
  bool initialized_ = false;
};

}  // namespace pdv
