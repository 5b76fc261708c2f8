#pragma once
// What the application knows of the operator's cash register.

#include <optional>
#include <string>

#include "core/models/cashier/cashier_model.h"

namespace pdv {

// Replaced as a whole through copyWith. It has no equality on purpose: every
// replacement reaches the listeners, so the movement list restarts with a
// fresh read even when only isLoading or error changed.
struct CashierState {
  // The operator's open register of the active store, opened within the
  // last 24 hours.
  std::optional<CashierModel> cashier;
  // A closed register picked in the history, shown read-only.
  std::optional<CashierModel> viewedCashier;
  bool isLoading = false;
  std::optional<std::string> error;

  // A field not given keeps its value; it is emptied only through its flag,
  // and a flag wins over a value given with it.
  struct Changes {
    std::optional<CashierModel> cashier{};
    std::optional<CashierModel> viewedCashier{};
    std::optional<bool> isLoading{};
    std::optional<std::string> error{};
    bool clearCashier = false;
    bool clearViewedCashier = false;
    bool clearError = false;
  };
  CashierState copyWith(Changes changes) const;

  bool hasOpenCashier() const { return cashier && cashier->isOpen(); }
  // The register the cash register screens show: the viewed one, else the
  // open one, else none.
  const std::optional<CashierModel>& shownCashier() const {
    return viewedCashier ? viewedCashier : cashier;
  }
};

}  // namespace pdv
