/*
 * Stands in for the sync queue and records what callers did, so tests can read the public lists
 * afterwards. Enqueue and removal go through static coroutines that suspend once and only then
 * decide to fail or change the lists, so callers must run the loop before checking them.
 * Forgetting a tenant takes effect at once and leaves the queued items alone.
 */
#pragma once
// An outgoing queue in memory for repository tests. Every enqueue first
// yields to the main loop, as the file-backed queue does while it writes,
// and the queue can refuse or fail removals on demand.

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/crypto/uuid.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/sync/sync_queue_service.h"

namespace pdv::test {

class FakeSyncQueueService : public SyncQueueService {
 public:
  struct Item {
    std::string eventId;
    ResourceType resource;
    boost::json::object record;
  };

  // Decides per enqueue whether the queue refuses (QUEUE_FULL).
  std::function<bool(ResourceType, const boost::json::object&)> refuseWhen;
  bool failRemovals = false;

  std::vector<Item> items;
  std::vector<std::string> removed;
  std::vector<std::string> forgotten;
  std::size_t enqueueCalls = 0;

  void refuseAfter(std::size_t accepted) {
    // The counter is shared because std::function may copy the lambda, and the copies must count
    // together. With accepted = 2 the tests 0 >= 2 and 1 >= 2 let two calls through; the third and
    // later ones are refused.
    auto count = std::make_shared<std::size_t>(0);
    refuseWhen = [count, accepted](ResourceType, const boost::json::object&) {
      return (*count)++ >= accepted;
    };
  }

  std::vector<Item> itemsOf(ResourceType resource) const {
    std::vector<Item> out;
    for (const Item& item : items) {
      if (item.resource == resource) {
        out.push_back(item);
      }
    }
    return out;
  }

  Task<std::string> enqueue(boost::json::object record, ResourceType resource) override {
    return run(this, std::move(record), resource);
  }

  Task<void> removeItem(std::string eventId) override {
    return runRemove(this, std::move(eventId));
  }

  void forgetTenant(const std::string& tenantId) override { forgotten.push_back(tenantId); }

 private:
  // The record is taken by value so that it lives in the coroutine frame across the suspension;
  // self is a bare pointer, so the fake must outlive the task.
  static Task<std::string> run(FakeSyncQueueService* self, boost::json::object record,
                               ResourceType resource) {
    // Counted before the refusal check, so refused calls are included.
    ++self->enqueueCalls;
    co_await yieldToLoop();
    if (self->refuseWhen && self->refuseWhen(resource, record)) {
      throw SyncQueueRejectedException::queueFull(resource.jsonKey(),
                                                  static_cast<std::int64_t>(self->items.size()));
    }
    std::string id = uuidV4();
    self->items.push_back({id, resource, std::move(record)});
    co_return id;
  }

  static Task<void> runRemove(FakeSyncQueueService* self, std::string eventId) {
    co_await yieldToLoop();
    if (self->failRemovals) {
      throw std::runtime_error("queue file cannot be deleted");
    }
    std::erase_if(self->items, [&](const Item& item) { return item.eventId == eventId; });
    // Recorded even when no item had this id; a failed removal leaves both lists as they were.
    self->removed.push_back(eventId);
  }
};

}  // namespace pdv::test
