#pragma once
// The fiscal records the terminal still owes the server (unsent
// "fiscal-documents" queue items), as the pending-transmissions dialog and
// the status chrome read them. The fiscal feature keeps the provider
// current; until then it is empty.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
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

  UtcTime deadline() const { return createdAt + kDeadline; }
  // Never negative.
  std::chrono::milliseconds remaining(UtcTime now) const;
  bool isFailed() const { return status == "failed"; }
  bool isExpired(UtcTime now) const;
  bool isCritical(UtcTime now) const;
  // "Série 1 · nº 42", or "Nota fiscal" when either is missing.
  std::string label() const;

  friend bool operator==(const FiscalPendingTransmission&,
                         const FiscalPendingTransmission&) = default;
};

struct FiscalTransmissionHealth {
  std::vector<FiscalPendingTransmission> items;  // in queue order

  std::vector<FiscalPendingTransmission> signedNotes() const;
  // The signed note queued first, if any.
  std::optional<FiscalPendingTransmission> oldest() const;
  bool isCritical(UtcTime now) const;

  friend bool operator==(const FiscalTransmissionHealth&,
                         const FiscalTransmissionHealth&) = default;
};

extern const Provider<FiscalTransmissionHealth> fiscalTransmissionHealthProvider;

}  // namespace pdv
