#pragma once
// The fiscal queue's alerts as the chrome reads them. The fiscal feature
// binds fiscalAlertStateProvider to its queue; until then the health
// is empty and the top bar shows no fiscal alert.

#include <string>
#include <vector>

#include "base/providers/providers.h"

namespace pdv {

// One queued fiscal record that needs the operator's attention.
struct FiscalAlertItem {
  std::string eventId{};
  std::string label{};
  bool isCritical = false;

  friend bool operator==(const FiscalAlertItem&,
                         const FiscalAlertItem&) = default;
};

struct FiscalAlertState {
  // The items that need attention, in queue order.
  std::vector<FiscalAlertItem> alerting;

  bool hasAlert() const { return !alerting.empty(); }
  bool isCritical() const {
    for (const auto& item : alerting) {
      if (item.isCritical) {
        return true;
      }
    }
    return false;
  }

  friend bool operator==(const FiscalAlertState&,
                         const FiscalAlertState&) = default;
};

inline const Provider<FiscalAlertState> fiscalAlertStateProvider{
    "fiscalAlertStateProvider", [](Ref&) { return FiscalAlertState{}; }};

}  // namespace pdv
