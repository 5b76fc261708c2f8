#pragma once
// Small actions around an open order: the cancel confirmation, closing the
// active tab, the confirmation before rejecting new lines, and reprinting.

#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

// Shown when a print job reached no computer.
inline constexpr std::string_view kNoReceiverPrintHint =
    "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV do "
    "computador.";

struct OrderActionUtils {
  // A saved order needs the manager PIN of "cancel_orders" first; then the
  // cancellation drawer, and the tab closes when the cancellation went
  // through.
  static Task<void> showCancelConfirmation(UiContextRef context, ProviderContainer& container,
                                           OrderModel order);
  // Closes the active tab and goes to the tab that became active, else to
  // where the closed tab came from, else to "/dashboard".
  static void closeActiveOrderTab(const UiContext& context, ProviderContainer& container);
  // True only when the operator confirmed.
  static Task<bool> confirmRejectNewItems(UiContextRef context, ProviderContainer& container);
  // Prints the order's copies of `types` and reports by toast; an empty list
  // does nothing. Never fails.
  static Task<void> printOrder(OrderModel order, ProviderContainer& container,
                               std::vector<PrintType> types);
};

}  // namespace pdv
