#include "core/sync/queue/queue_index_entry.h"

namespace pdv {

QueueIndexEntry QueueIndexEntry::fromItem(const SyncQueueItem& item, std::filesystem::path path) {
  return QueueIndexEntry{.eventId = item.eventId,
                         .tenantId = item.tenantId,
                         .resource = item.resource,
                         .createdAt = item.createdAt,
                         .path = std::move(path),
                         .status = item.status,
                         .retryCount = item.retryCount,
                         .priority = item.priority,
                         .syncedAt = item.syncedAt};
}

}  // namespace pdv
