#include "core/models/sync/sync_queue_item.h"

#include <openssl/rand.h>

#include <array>
#include <random>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace {

// Random version 4 UUID, lower-case canonical form. create() must not fail,
// so a failing secure source falls back to the system's random device.
std::string newUuidV4() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    std::random_device device;
    for (auto& b : bytes) {
      b = static_cast<unsigned char>(device() & 0xFF);
    }
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      out.push_back('-');
    }
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace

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
  for (const Entry& e : kTable) {
    if (e.resource == resource) {
      return e.priority;
    }
  }
  return 0;
}

SyncQueueItem SyncQueueItem::create(CreateArgs args, UtcTime now) {
  SyncQueueItem item;
  item.id = newUuidV4();
  item.tenantId = std::move(args.tenantId);
  item.resource = std::move(args.resource);
  item.data = std::move(args.data);
  item.eventId = std::move(args.eventId);
  item.retryCount = 0;
  item.createdAt = IsoDateTime::utc(now);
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
  retryCount = 4;
  failedAt.reset();
}

void SyncQueueItem::retryByOperator() {
  status = SyncItemStatus::pending;
  retryCount = 0;
  lastError.reset();
  failedAt.reset();
}

void SyncQueueItem::resolve(std::optional<std::string> note, UtcTime now) {
  status = SyncItemStatus::resolved;
  resolvedBy = std::string(kResolvedBy);
  resolvedAt = IsoDateTime::utc(now);
  resolutionNote = std::move(note);
}

void SyncQueueItem::discard() {
  status = SyncItemStatus::discarded;
}

}  // namespace pdv
