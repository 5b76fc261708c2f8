#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/models/json/iso_date_time.h"
#include "core/models/sync/sync_item_status.h"
#include "core/models/sync/sync_queue_item.h"

namespace pdv {

// What the outgoing queue keeps in memory of one item file: enough to count
// and choose items without reading their files.
struct QueueIndexEntry {
  std::string eventId;
  std::string tenantId;
  std::string resource;
  IsoDateTime createdAt = IsoDateTime::utc(UtcTime{});
  std::filesystem::path path;
  SyncItemStatus status = SyncItemStatus::pending;
  std::int64_t retryCount = 0;
  std::int64_t priority = 0;
  std::optional<IsoDateTime> syncedAt;

  static QueueIndexEntry fromItem(const SyncQueueItem& item, std::filesystem::path path);
};

}  // namespace pdv
