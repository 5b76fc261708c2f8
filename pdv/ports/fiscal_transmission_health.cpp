#include "pdv/ports/fiscal_transmission_health.h"

#include <algorithm>

namespace pdv {

std::chrono::milliseconds FiscalPendingTransmission::remaining(UtcTime now) const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline() - now);
  return std::max(left, std::chrono::milliseconds::zero());
}

bool FiscalPendingTransmission::isExpired(UtcTime now) const {
  return kind == FiscalPendingKind::signedNote && remaining(now).count() == 0;
}

bool FiscalPendingTransmission::isCritical(UtcTime now) const {
  if (kind != FiscalPendingKind::signedNote) {
    return false;
  }
  return retryCount >= 2 || isFailed() || isExpired(now) || remaining(now) <= kCriticalWindow;
}

std::string FiscalPendingTransmission::label() const {
  if (serie.empty() || nNf.empty()) {
    return "Nota fiscal";
  }
  return "Série " + serie + " · nº " + nNf;
}

std::vector<FiscalPendingTransmission> FiscalTransmissionHealth::signedNotes() const {
  std::vector<FiscalPendingTransmission> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out),
               [](const auto& item) { return item.kind == FiscalPendingKind::signedNote; });
  return out;
}

std::optional<FiscalPendingTransmission> FiscalTransmissionHealth::oldest() const {
  std::optional<FiscalPendingTransmission> found;
  for (const auto& item : items) {
    if (item.kind == FiscalPendingKind::signedNote &&
        (!found || item.createdAt < found->createdAt)) {
      found = item;
    }
  }
  return found;
}

bool FiscalTransmissionHealth::isCritical(UtcTime now) const {
  return std::any_of(items.begin(), items.end(),
                     [now](const auto& item) { return item.isCritical(now); });
}

const Provider<FiscalTransmissionHealth> fiscalTransmissionHealthProvider{
    "fiscalTransmissionHealthProvider", [](Ref&) { return FiscalTransmissionHealth{}; }};

}  // namespace pdv
