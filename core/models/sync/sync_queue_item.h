#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/time/clock.h"
#include "core/models/json/iso_date_time.h"
#include "core/models/sync/sync_item_status.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One local change waiting to reach the server, as the outgoing queue keeps
// it in a file of its own. The queue owns the item and changes its delivery
// fields in place through the transitions below; id, tenantId, resource,
// data, eventId, createdAt and priority never change after create().
//
// Every time the item carries comes from the device clock, not the
// server-corrected one: the queue must order and retry its own work even
// while the server clock is unknown. Callers pass "now" so tests (and the
// queue's virtual clock) decide what time it is.
struct SyncQueueItem {
  std::string id;
  std::string tenantId;
  std::string resource;  // wire key of the resource type, e.g. "orders"
  std::string data;      // the record's JSON, encoded as one text
  std::string eventId;
  std::int64_t retryCount = 0;
  IsoDateTime createdAt = IsoDateTime::utc(UtcTime{});
  std::optional<IsoDateTime> lastAttemptAt;
  std::optional<std::string> lastError;
  std::int64_t priority = 0;
  SyncItemStatus status = SyncItemStatus::pending;
  std::optional<IsoDateTime> failedAt;
  std::optional<IsoDateTime> syncedAt;
  std::optional<std::string> resolvedBy;
  std::optional<IsoDateTime> resolvedAt;
  std::optional<std::string> resolutionNote;

  // Who resolved an item when the caller cannot name the signed-in user.
  static constexpr std::string_view kResolvedBy = "usuário";

  struct CreateArgs {
    std::string data;
    std::string eventId;
    std::string resource;
    std::string tenantId;
  };
  // A pending item with a new random id, the priority of its resource and
  // createdAt = now (UTC).
  static SyncQueueItem create(CreateArgs args, UtcTime now = deviceNowUtc());
  static SyncQueueItem create(CreateArgs args, const Clock& deviceClock) {
    return create(std::move(args),
                  std::chrono::floor<std::chrono::microseconds>(deviceClock.nowUtc()));
  }
  // Tie-break among items queued at the same instant; exact, case-sensitive.
  static std::int64_t priorityFor(std::string_view resource);

  static SyncQueueItem fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // A push attempt failed. An attempt without an error text keeps the
  // previous lastError.
  void recordFailedAttempt(const std::optional<std::string>& error, UtcTime now);
  // The queue gave up on the item.
  void markFailed(UtcTime now);
  // The server confirmed the push.
  void markSynced(UtcTime now);
  // The queue's periodic sweep over failed items: back to pending, but with
  // the count left high so a still-broken item gives up again after a few
  // attempts instead of starting a full series over.
  void retryPeriodically();
  // An operator asked for a fresh start.
  void retryByOperator();
  // `by`: who resolved it (the signed-in user's name on the queue screen).
  void resolve(std::optional<std::string> note, UtcTime now,
               std::string by = std::string(kResolvedBy));
  void discard();
};

}  // namespace pdv
