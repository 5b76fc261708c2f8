#pragma once
// The operator's cash-register state as the opening dialog uses it: open a
// register and read the error the state was left with. The cash-register
// feature binds it; tests bind a recording fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"

namespace pdv {

class CashierNotifierPort {
 public:
  virtual ~CashierNotifierPort() = default;

  // Opens a register (and records the opening cash movement when the amount
  // is above zero). Nothing when it failed; the state's error then says why
  // ("Erro ao abrir caixa: …"). Never throws.
  virtual Task<std::optional<CashierModel>> openCashier(std::int64_t amountCents,
                                                        std::string storeId, std::string tenantId,
                                                        std::string userId,
                                                        std::string userName) = 0;
  // The state's error text, if any.
  virtual std::optional<std::string> error() const = 0;
};

extern const Provider<std::shared_ptr<CashierNotifierPort>> cashierNotifierPortProvider;

}  // namespace pdv
