#pragma once
// The fiscal records the terminal still owes the server (unsent
// "fiscal-documents" queue items), as the pending-transmissions dialog and
// the top bar's fiscal alert read them. The provider is empty by default;
// the fiscal feature binds it to the outgoing queue
// (fiscalTransmissionHealthOverride, pdv/fiscal).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/sync/sync_queue_item.h"
#include "core/utils/utc_time.h"

namespace pdv {

enum class FiscalPendingKind { signedNote, noteIdentity, numbering };

struct FiscalPendingTransmission {
  static constexpr std::chrono::hours kDeadline{24};
  static constexpr std::chrono::hours kCriticalWindow{4};

  std::string eventId;
  std::string orderId;
  std::string serie;
  std::string nNf;
  UtcTime createdAt{};
  std::int64_t retryCount = 0;
  std::string status;  // the queue item's status ("pending", "failed", …)
  std::string lastError;
  FiscalPendingKind kind = FiscalPendingKind::numbering;
  // The payload could not be decoded: nobody can tell which note it holds
  // or whether its deadline is near, so it counts as critical.
  bool unreadable = false;
  // Signed here but refused by the outgoing queue and kept aside
  // (FiscalUnqueuedNotes): nothing sends it until a start queues it again,
  // so it counts as critical.
  bool notQueued = false;

  // The queue item as a transmission; a payload that cannot be read counts
  // as an empty one (a numbering record without serie and number) marked
  // unreadable.
  static FiscalPendingTransmission fromQueueItem(const SyncQueueItem& item);
  // The same, or none for an item of another resource.
  static std::optional<FiscalPendingTransmission> from(const SyncQueueItem& item);

  UtcTime deadline() const { return createdAt + kDeadline; }
  // Never negative.
  std::chrono::milliseconds remaining(UtcTime now) const;
  bool isFailed() const { return status == "failed"; }
  // The server refused it more than once, or it failed.
  bool isRefused() const { return retryCount >= 2 || isFailed(); }
  bool isExpired(UtcTime now) const;
  bool isCritical(UtcTime now) const;
  // Needs the operator: a signed note refused (more than one retry, or
  // failed), past its deadline or within 4 h of it; any other kind only
  // once it failed; an unreadable payload or a note kept out of the queue
  // always.
  bool isAlerting(UtcTime now) const;
  // "Série 1 · nº 42", or "Nota fiscal" when either is missing.
  std::string label() const;

  friend bool operator==(const FiscalPendingTransmission&,
                         const FiscalPendingTransmission&) = default;
};

struct FiscalTransmissionHealth {
  std::vector<FiscalPendingTransmission> items;  // in queue order
  // When the queue was read. Part of the value, so each periodic re-read
  // reaches the views even with the same items: deadlines move with time.
  UtcTime readAt{};

  std::vector<FiscalPendingTransmission> signedNotes() const;
  // The signed note queued first, if any.
  std::optional<FiscalPendingTransmission> oldest() const;
  // The items that need attention, in queue order.
  std::vector<FiscalPendingTransmission> alerting(UtcTime now) const;
  bool hasAlert(UtcTime now) const;
  // At least one item is critical.
  bool isCritical(UtcTime now) const;

  friend bool operator==(const FiscalTransmissionHealth&,
                         const FiscalTransmissionHealth&) = default;
};

// Empty unless bound (tests bind their own value).
extern const Provider<FiscalTransmissionHealth> fiscalTransmissionHealthProvider;

}  // namespace pdv
