#pragma once
// What the order workflow asks of the fiscal side (NFC-e settings, an
// order's document, cancellation). The cash-register and fiscal feature
// binds it; tests bind a recording fake.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"

namespace pdv {

enum class FiscalCancellationStatus { cancelled, rejected, timeout, serviceDown };

// The status as log lines name it ("serviceDown").
inline std::string_view fiscalCancellationStatusName(FiscalCancellationStatus status) {
  switch (status) {
    case FiscalCancellationStatus::cancelled:
      return "cancelled";
    case FiscalCancellationStatus::rejected:
      return "rejected";
    case FiscalCancellationStatus::timeout:
      return "timeout";
    case FiscalCancellationStatus::serviceDown:
      return "serviceDown";
  }
  return "unknown";
}

struct FiscalCancellationResult {
  FiscalCancellationStatus status = FiscalCancellationStatus::serviceDown;
  std::optional<std::string> message;
  std::optional<FiscalDocumentModel> document;

  // Cancelled, but the service gave back no readable document.
  bool documentMissing() const {
    return status == FiscalCancellationStatus::cancelled && !document;
  }
};

class FiscalPort {
 public:
  virtual ~FiscalPort() = default;

  // The active store's fiscal note type is set and is not "none".
  virtual bool fiscalEnabled() = 0;
  // The stored preference; confirm when missing or unknown.
  virtual Task<FiscalEmissionMode> emissionMode() = 0;
  // The order's current fiscal note, or nothing.
  virtual std::optional<FiscalDocumentModel> currentNote(const std::string& orderId) = 0;
  // The refused emission attempt still pending when the order has no note.
  virtual std::optional<FiscalDocumentModel> pendingRefusal(const std::string& orderId) = 0;
  // Never fails: every outcome is a result.
  virtual Task<FiscalCancellationResult> cancelNfce(OrderModel order,
                                                    std::string justification) = 0;
};

inline const Provider<std::shared_ptr<FiscalPort>> fiscalPortProvider =
    Provider<std::shared_ptr<FiscalPort>>::mustOverride("fiscalPortProvider");

}  // namespace pdv
