#pragma once
// The operator's cash register as the order workflow needs it.

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"

namespace pdv {

class CashRegisterPort {
 public:
  virtual ~CashRegisterPort() = default;

  // The active store controls cash registers (config.cashier.enabled).
  virtual Task<bool> cashierEnabled() = 0;
  // Reads the user's open cash register of that store; nothing open clears
  // it. Never fails (a failure leaves no cash register).
  virtual Task<void> loadOpenCashier(std::string storeId, std::string userId) = 0;
  // What the last load found.
  virtual std::optional<CashierModel> currentCashier() const = 0;
};

inline const Provider<std::shared_ptr<CashRegisterPort>> cashRegisterPortProvider =
    Provider<std::shared_ptr<CashRegisterPort>>::mustOverride("cashRegisterPortProvider");

}  // namespace pdv
