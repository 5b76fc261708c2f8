#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/async/signal.h"
#include "base/async/task.h"
#include "core/models/sync/sync_queue_item.h"

namespace pdv {

// The outgoing queue at a glance, for the status screens.
struct SyncHealth {
  std::int64_t pending = 0;
  std::int64_t synced = 0;
  std::int64_t failed = 0;
  std::int64_t retrying = 0;
  std::int64_t resolved = 0;
  std::int64_t discarded = 0;
  bool hasUrgentFailures = false;
  std::optional<SyncQueueItem> oldestPending;
  bool isProcessing = false;

  // Every count 0: what stands in while loading or after a failed read.
  static SyncHealth zero() { return {}; }

  friend bool operator==(const SyncHealth& a, const SyncHealth& b) {
    return a.pending == b.pending && a.synced == b.synced && a.failed == b.failed &&
           a.retrying == b.retrying && a.resolved == b.resolved && a.discarded == b.discarded &&
           a.hasUrgentFailures == b.hasUrgentFailures &&
           a.oldestPending.has_value() == b.oldestPending.has_value() &&
           (!a.oldestPending || a.oldestPending->id == b.oldestPending->id) &&
           a.isProcessing == b.isProcessing;
  }
};

// What the health and pending-item views read of the outgoing queue. The
// queue service binds its own implementation; the default is an empty queue
// that never changes.
class SyncQueueHealthSource {
 public:
  virtual ~SyncQueueHealthSource() = default;
  virtual Task<SyncHealth> fetchHealth() = 0;
  virtual Task<std::vector<SyncQueueItem>> getPendingItems() = 0;
  virtual Task<std::int64_t> getPendingCount() = 0;
  // One event per (debounced) change of the queue.
  virtual Signal<void>& changes() = 0;
};

class EmptySyncQueueHealthSource final : public SyncQueueHealthSource {
 public:
  Task<SyncHealth> fetchHealth() override { return ready(SyncHealth::zero()); }
  Task<std::vector<SyncQueueItem>> getPendingItems() override {
    return ready(std::vector<SyncQueueItem>{});
  }
  Task<std::int64_t> getPendingCount() override { return ready(std::int64_t{0}); }
  Signal<void>& changes() override { return changes_; }

 private:
  Signal<void> changes_;
};

}  // namespace pdv
