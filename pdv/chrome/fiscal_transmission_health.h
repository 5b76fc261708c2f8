#pragma once
// The fiscal queue's alerts as the chrome reads them. The fiscal feature
// binds fiscalTransmissionHealthProvider to its queue; until then the health
// is empty and the top bar shows no fiscal alert.

#include <string>
#include <vector>

#include "base/providers/providers.h"

namespace pdv {

// One queued fiscal record that needs the operator's attention.
struct FiscalPendingTransmission {
  std::string eventId{};
  std::string label{};
  bool isCritical = false;

  friend bool operator==(const FiscalPendingTransmission&,
                         const FiscalPendingTransmission&) = default;
};

struct FiscalTransmissionHealth {
  // The items that need attention, in queue order.
  std::vector<FiscalPendingTransmission> alerting;

  bool hasAlert() const { return !alerting.empty(); }
  bool isCritical() const {
    for (const auto& item : alerting) {
      if (item.isCritical) {
        return true;
      }
    }
    return false;
  }

  friend bool operator==(const FiscalTransmissionHealth&,
                         const FiscalTransmissionHealth&) = default;
};

inline const Provider<FiscalTransmissionHealth> fiscalTransmissionHealthProvider{
    "fiscalTransmissionHealthProvider", [](Ref&) { return FiscalTransmissionHealth{}; }};

}  // namespace pdv
