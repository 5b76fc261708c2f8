#pragma once
// Whether an order's NFC-e can still be cancelled together with the order,
// and, when it cannot, why. The authority accepts a cancellation for 30
// minutes after the authorisation.

#include <chrono>
#include <optional>
#include <string>

#include "core/models/fiscal/fiscal_document_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

enum class CancellationScope {
  order,         // the order only
  orderAndNfce,  // the NFC-e first, then the order
};

std::string_view cancellationScopeName(CancellationScope scope);

struct CancellationScopeResolver {
  static constexpr std::chrono::minutes kWindow{30};

  // Exactly 30 minutes after the authorisation counts as expired.
  static bool expired(UtcTime authorizedAt, UtcTime now);

  static CancellationScope resolve(const std::optional<FiscalDocumentModel>& document,
                                   UtcTime now = deviceNowUtc());
  static std::optional<std::string> nfceUnavailableReason(
      const std::optional<FiscalDocumentModel>& document, UtcTime now = deviceNowUtc());
};

}  // namespace pdv
