#pragma once
// The outgoing queue as the local writers see it: hand it one record of a
// resource and get the queue item's event id back once the item is stored,
// withdraw an item a write had queued, forget a tenant's items in memory.
// The file-backed implementation with the push loop derives from it.

#include <boost/json/object.hpp>
#include <string>

#include "base/async/task.h"
#include "core/sync/resource_type.h"

namespace pdv {

class SyncQueueService {
 public:
  virtual ~SyncQueueService() = default;

  // Stores the record as a pending item under a new version-4 event id and
  // returns that id. Refusals (SyncQueueRejectedException QUEUE_FULL or
  // QUEUE_PAYLOAD_TOO_LARGE) and storage failures (DatabaseException
  // SAVE_FAILED) reach the caller; nothing is queued then.
  virtual Task<std::string> enqueue(boost::json::object record, ResourceType resource) = 0;

  // Deletes the item: a write path withdrawing what it queued.
  virtual Task<void> removeItem(std::string eventId) = 0;

  // Drops the tenant's items from memory; their files stay on disk.
  virtual void forgetTenant(const std::string& tenantId) = 0;
};

}  // namespace pdv
