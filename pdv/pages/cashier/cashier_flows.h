#pragma once
// Opening, closing and printing a cash register the same way from every
// screen that offers it: the cash register page, the orders board and the
// order editor (through the order workflow's OpenCashier).

#include <optional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

// Offers to close the operator's stale register (open for more than 24
// hours) first, then shows the opening dialog: the opened register, or
// nothing.
Task<std::optional<CashierModel>> runOpenCashierFlow(UiContextRef context,
                                                     ProviderContainer& container);

// Warns about orders still running and delivered orders not finished, then
// closes `cashier` (else the open register of the state) through the closing
// dialog and prints the report when asked. True when a register was closed.
Task<bool> runCloseCashierFlow(UiContextRef context, ProviderContainer& container,
                               std::optional<CashierModel> cashier = std::nullopt);

// Prints the report of `cashier` as stored now and tells the outcome in a
// toast.
Task<void> maybePromptAndPrintCashier(CashierModel cashier, UiContextRef context,
                                      ProviderContainer& container);

// runOpenCashierFlow as the order workflow takes it.
OpenCashier cashierOpenFlow(ProviderContainer& container);

}  // namespace pdv
