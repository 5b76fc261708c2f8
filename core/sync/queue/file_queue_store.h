#pragma once
// The outgoing queue on disk: one JSON file per item under
// <data dir>/sync_queue/<tenant>/<priority>_<created ms>_<event id>.json,
// and an in-memory index built once from the files' contents. Knows nothing
// of the connection; FileSyncQueueService is its only caller.
//
// The file work runs on the calling (UI) thread and each operation finishes
// before it returns its task: a change of an item is one whole
// read-change-write that no other operation can interleave with, and the
// index never disagrees with a write in flight. An item write costs one
// fsync of the file and one of its folder (see bench/sync_queue_bench.cpp).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/sync/queue/queue_index_entry.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

class FileQueueStore {
 public:
  using Duration = Scheduler::Duration;

  static constexpr std::int64_t kMaxPayloadBytes = 2 * 1024 * 1024;
  static constexpr std::int64_t kMaxFilesPerTenant = 5000;
  static constexpr auto kSyncedRetention = std::chrono::hours(24 * 7);
  static constexpr auto kStaleTempAge = std::chrono::seconds(60);
  static constexpr auto kChangeCoalescing = std::chrono::milliseconds(50);
  static constexpr std::size_t kAllItemsLimit = 500;
  static constexpr std::size_t kSyncedItemsLimit = 100;
  // Files that could not be read are moved here, inside their tenant folder.
  static constexpr const char* kUnreadableFolder = "unreadable";

  struct Options {
    // The queue root; <AppPaths data dir>/sync_queue, resolved on every use,
    // when empty.
    std::optional<std::filesystem::path> root;
    // Called on the worker with the temporary file once it is complete and
    // before it replaces the item file (crash tests stop there).
    std::function<void(const std::filesystem::path&)> beforeRename;
  };

  // The scheduler drives the change coalescing; the clock stamps items.
  FileQueueStore(Scheduler& scheduler, const Clock& deviceClock, Options options = {});
  FileQueueStore(Scheduler& scheduler, const Clock& deviceClock, std::nullptr_t) = delete;
  ~FileQueueStore();
  FileQueueStore(const FileQueueStore&) = delete;
  FileQueueStore& operator=(const FileQueueStore&) = delete;

  // The file name of an item: priority left-filled to 3 digits, creation
  // time in epoch milliseconds left-filled to 13, the event id, ".json".
  static std::string fileNameFor(const SyncQueueItem& item);
  // Reads the text of one queue file; throws (with the reason) when it is
  // not an item, or when its tenant id or event id is not a plain name.
  static SyncQueueItem decodeItem(std::string_view text);
  std::filesystem::path root() const;

  // ---- Writes ----
  Task<void> enqueue(std::string payload, std::string eventId, std::string resource,
                     std::string tenantId);
  // Named for the queue's own vocabulary; `delete` is a keyword.
  Task<void> deleteItem(std::string eventId);
  Task<void> markAsSynced(std::string eventId);
  // Marks every listed item synced; one write each, one change event.
  Task<void> markAllAsSynced(std::vector<std::string> eventIds);
  Task<void> markAsFailed(std::string eventId);
  Task<void> incrementRetryCount(std::string eventId);
  Task<void> setError(std::string eventId, std::string error);
  // One failed attempt: the error (when there is one), lastAttemptAt and
  // the count in one write.
  Task<void> recordFailedAttempt(std::string eventId, std::optional<std::string> error);
  Task<void> requeueForAutoRetry(std::string eventId);
  Task<void> retryItem(std::string eventId);
  Task<void> discardItem(std::string eventId);
  Task<void> markAsResolved(std::string eventId, std::optional<std::string> note,
                            std::string resolvedBy = std::string(SyncQueueItem::kResolvedBy));

  // ---- Questions ----
  Task<std::vector<SyncQueueItem>> getPendingItems(std::string tenantId);
  Task<std::optional<SyncQueueItem>> getOldestPendingItem(std::string tenantId);
  Task<std::vector<SyncQueueItem>> getFailedItems(std::string tenantId);
  Task<std::vector<SyncQueueItem>> getAllItems(std::string tenantId);
  Task<std::vector<SyncQueueItem>> getSyncedItems(std::string tenantId);
  // Every item of one status, oldest first (no limit: the operator screens
  // list what their counts count).
  Task<std::vector<SyncQueueItem>> getItemsByStatus(SyncItemStatus status, std::string tenantId);
  Task<std::vector<SyncQueueItem>> getUnsentItemsByResource(std::string resource,
                                                            std::string tenantId);
  Task<std::int64_t> getPendingCount(std::string tenantId);
  Task<std::int64_t> getRetryingCount(std::string tenantId);
  Task<std::optional<std::int64_t>> getLowestRetryCount(std::string tenantId);
  Task<std::int64_t> getUnattemptedCount(std::string tenantId);
  Task<SyncStatusCounts> getCountsByStatus(std::string tenantId);
  Task<bool> hasUrgentFailures(std::string tenantId);
  // The status the index holds for the item; nothing when it is unknown.
  std::optional<SyncItemStatus> statusOf(const std::string& eventId) const;

  // ---- Upkeep ----
  Task<std::int64_t> cleanupOldSyncedItems(std::string tenantId);
  void clearTenant(const std::string& tenantId);
  // Waits for the shared index build (starting it when needed).
  Task<void> ensureIndex();
  // Rereads every item file into the index.
  Task<void> buildIndex();

  Signal<void>& changes() { return changes_; }

 private:
  struct Impl;
  void notifyChanged();
  template <class Change>
  Task<void> change(std::string eventId, Change apply);

  std::unique_ptr<Impl> impl_;
  Signal<void> changes_;
};

}  // namespace pdv
