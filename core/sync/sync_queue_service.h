#pragma once
// The outgoing queue as the rest of the application sees it. The writers
// hand it one record of a resource and get the queue item's event id back
// once the item is stored, withdraw an item a write had queued, and forget a
// tenant's items in memory. Status screens, the exit and update checks and
// the fiscal retry dialog ask it about the signed-in tenant's items; the
// orchestrator starts it and the operator screens retry, discard or resolve
// items through it.
//
// Only the three writer operations are abstract. Everything else answers
// like an empty queue without a connection, so a fake that records writes
// needs nothing more; the file-backed service (FileSyncQueueService)
// implements all of it.

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "core/models/sync/sync_item_status.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/sync/resource_type.h"

namespace pdv {

// Items per status; every one of the five statuses is present.
using SyncStatusCounts = std::map<SyncItemStatus::Value, std::int64_t>;

class SyncQueueService {
 public:
  virtual ~SyncQueueService() = default;

  // ---- Writers ----

  // Stores the record as a pending item under a new version-4 event id and
  // returns that id. Refusals (SyncQueueRejectedException QUEUE_FULL or
  // QUEUE_PAYLOAD_TOO_LARGE) and storage failures (DatabaseException
  // SAVE_FAILED) reach the caller; nothing is queued then.
  virtual Task<std::string> enqueue(boost::json::object record, ResourceType resource) = 0;

  // Deletes the item: a write path withdrawing what it queued.
  virtual Task<void> removeItem(std::string eventId) = 0;

  // Drops the tenant's items from memory; their files stay on disk.
  virtual void forgetTenant(const std::string& tenantId) = 0;

  // ---- Start and push ----

  // Starts following the connection: passes on entering realtime, the
  // 15-minute sweep of failed items, timers stopped while disconnected.
  virtual void initialize() {}
  // One pass over the pending items; does nothing while disconnected or
  // while a pass runs. Never throws.
  virtual Task<void> processQueue() { return ready(); }
  // A pass is running now.
  virtual bool isProcessing() const { return false; }

  // ---- Questions (the signed-in tenant's items; fail without one) ----

  // Pending items, oldest first (equal times: higher priority first).
  virtual Task<std::vector<SyncQueueItem>> getPendingItems() {
    return ready(std::vector<SyncQueueItem>{});
  }
  virtual Task<std::vector<SyncQueueItem>> getFailedItems() {
    return ready(std::vector<SyncQueueItem>{});
  }
  // At most 500, oldest first, any status.
  virtual Task<std::vector<SyncQueueItem>> getAllItems() {
    return ready(std::vector<SyncQueueItem>{});
  }
  // At most 100 synced items, latest synced first.
  virtual Task<std::vector<SyncQueueItem>> getSyncedItems() {
    return ready(std::vector<SyncQueueItem>{});
  }
  // Every item of one status, oldest first, without a limit.
  virtual Task<std::vector<SyncQueueItem>> getItemsByStatus(SyncItemStatus /*status*/) {
    return ready(std::vector<SyncQueueItem>{});
  }
  virtual Task<std::optional<SyncQueueItem>> getOldestPendingItem() {
    return ready(std::optional<SyncQueueItem>{});
  }
  // Pending and failed "fiscal-documents" items, oldest first.
  virtual Task<std::vector<SyncQueueItem>> getUnsentItems() {
    return ready(std::vector<SyncQueueItem>{});
  }
  virtual Task<std::int64_t> getPendingCount() { return ready(std::int64_t{0}); }
  // Pending items that failed at least once.
  virtual Task<std::int64_t> getRetryingCount() { return ready(std::int64_t{0}); }
  // Pending items never attempted.
  virtual Task<std::int64_t> getUnattemptedCount() { return ready(std::int64_t{0}); }
  virtual Task<SyncStatusCounts> getCountsByStatus() { return ready(zeroCounts()); }
  // A failed "orders" or "cashier-movements" item exists.
  virtual Task<bool> hasUrgentFailures() { return ready(false); }

  // ---- Operator and retry actions ----

  // Failed fiscal documents back to pending with their history; true when
  // connected (a pass then starts).
  virtual Task<bool> retryResourceKeepingHistory() { return ready(false); }
  // Every failed item gets one more attempt.
  virtual Task<void> retryFailedItems() { return ready(); }
  // A fresh start for one item: pending, retry count 0, error cleared;
  // when connected, completes after the queue pass it starts.
  virtual Task<void> retryItem(std::string /*eventId*/) { return ready(); }
  virtual Task<void> discardItem(std::string /*eventId*/) { return ready(); }
  // `resolvedBy`: who resolved it by hand.
  virtual Task<void> markAsResolved(std::string /*eventId*/, std::optional<std::string> /*note*/,
                                    std::string /*resolvedBy*/) {
    return ready();
  }
  // Removes synced items older than 7 days (and surplus files); how many.
  virtual Task<std::int64_t> cleanupOldSyncedItems() { return ready(std::int64_t{0}); }

  // One event per burst of queue changes (coalesced over 50 ms).
  virtual Signal<void>& changes() { return noChanges_; }

  static SyncStatusCounts zeroCounts() {
    SyncStatusCounts counts;
    for (SyncItemStatus::Value status : SyncItemStatus::kValues) {
      counts[status] = 0;
    }
    return counts;
  }

 private:
  Signal<void> noChanges_;
};

}  // namespace pdv
