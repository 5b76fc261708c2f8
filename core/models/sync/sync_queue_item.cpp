/*
 * Builds queue items, converts them to and from JSON, and moves them between delivery states by
 * assigning fields in place. A new item starts as pending, failed tries are counted separately
 * from the status, and the other transitions set the status plus the marks that belong to it. No
 * transition checks the status it starts from, so the caller decides which moves are legal.
 * Reading and writing use the same camelCase keys, so a key changed on one side must change on the
 * other.
 */
#include "core/models/sync/sync_queue_item.h"

#include <array>

#include "base/crypto/uuid.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

std::int64_t SyncQueueItem::priorityFor(std::string_view resource) {
  struct Entry {
    std::string_view resource;
    std::int64_t priority;
  };
  static constexpr std::array<Entry, 4> kTable{{
      {"orders", 100},
      {"cashiers", 90},
      {"cashier-movements", 80},
      {"store-customers", 50},
  }};
  // The match is exact: "orders" gives 100, while "Orders" or an unlisted resource falls through
  // to 0.
  for (const Entry& e : kTable) {
    if (e.resource == resource) {
      return e.priority;
    }
  }
  return 0;
}

SyncQueueItem SyncQueueItem::create(CreateArgs args, UtcTime now) {
  SyncQueueItem item;
  item.id = uuidV4();
  item.tenantId = std::move(args.tenantId);
  item.resource = std::move(args.resource);
  item.data = std::move(args.data);
  item.eventId = std::move(args.eventId);
  item.retryCount = 0;
  item.createdAt = IsoDateTime::utc(now);
  // Reads the item's field because args.resource was moved from above and no longer holds a
  // dependable value.
  item.priority = priorityFor(item.resource);
  item.status = SyncItemStatus::pending;
  return item;
}

SyncQueueItem SyncQueueItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "SyncQueueItem");
  SyncQueueItem out;
  out.id = r.text("id");
  out.tenantId = r.text("tenantId");
  out.resource = r.text("resource");
  out.data = r.text("data");
  out.eventId = r.text("eventId");
  out.retryCount = r.integer("retryCount");
  out.createdAt = readIsoDateTime(r, "createdAt");
  out.lastAttemptAt = readOptIsoDateTime(r, "lastAttemptAt");
  out.lastError = r.optText("lastError");
  out.priority = r.integer("priority");
  out.status = SyncItemStatus::fromJson(r.find("status"));
  out.failedAt = readOptIsoDateTime(r, "failedAt");
  out.syncedAt = readOptIsoDateTime(r, "syncedAt");
  out.resolvedBy = r.optText("resolvedBy");
  out.resolvedAt = readOptIsoDateTime(r, "resolvedAt");
  out.resolutionNote = r.optText("resolutionNote");
  return out;
}

boost::json::object SyncQueueItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenantId", tenantId)
      .text("resource", resource)
      .text("data", data)
      .text("eventId", eventId)
      .integer("retryCount", retryCount)
      .value("createdAt", isoDateTimeJson(createdAt))
      .value("lastAttemptAt", isoDateTimeJson(lastAttemptAt))
      .text("lastError", lastError)
      .integer("priority", priority)
      .text("status", status.wire())
      .value("failedAt", isoDateTimeJson(failedAt))
      .value("syncedAt", isoDateTimeJson(syncedAt))
      .text("resolvedBy", resolvedBy)
      .value("resolvedAt", isoDateTimeJson(resolvedAt))
      .text("resolutionNote", resolutionNote)
      .take();
}

void SyncQueueItem::recordFailedAttempt(const std::optional<std::string>& error, UtcTime now) {
  // The status stays as it is; giving up on the item takes a separate markFailed call.
  retryCount += 1;
  lastAttemptAt = IsoDateTime::utc(now);
  if (error) {
    lastError = *error;
  }
}

void SyncQueueItem::markFailed(UtcTime now) {
  status = SyncItemStatus::failed;
  failedAt = IsoDateTime::utc(now);
}

void SyncQueueItem::markSynced(UtcTime now) {
  status = SyncItemStatus::synced;
  syncedAt = IsoDateTime::utc(now);
}

void SyncQueueItem::retryPeriodically() {
  status = SyncItemStatus::pending;
  // The next recordFailedAttempt brings this to 5. Unlike in retryByOperator, lastError stays, so
  // the reason for the earlier failure remains on the item.
  retryCount = 4;
  failedAt.reset();
}

void SyncQueueItem::retryByOperator() {
  status = SyncItemStatus::pending;
  retryCount = 0;
  lastError.reset();
  failedAt.reset();
}

void SyncQueueItem::resolve(std::optional<std::string> note, UtcTime now, std::string by) {
  status = SyncItemStatus::resolved;
  resolvedBy = std::move(by);
  resolvedAt = IsoDateTime::utc(now);
  // Assigned as a whole, so resolving without a note clears an earlier one.
  resolutionNote = std::move(note);
}

void SyncQueueItem::discard() {
  // No time or name is recorded here, unlike in resolve.
  status = SyncItemStatus::discarded;
}

}  // namespace pdv
