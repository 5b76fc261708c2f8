#pragma once
// Asks for a manager PIN before cancelling an order or before saving an
// edit that removes lines already sent, when the operator's access group
// requires it. A user without a session, an active grant or such a group is
// never asked: that is the store's own policy.

#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

class OrderPinGate {
 public:
  static constexpr const char* kCancelOrders = "cancel_orders";
  static constexpr const char* kDeleteItemsOrders = "delete_items_orders";

  static Task<bool> authorizeCancel(UiContextRef context, ProviderContainer& container);
  // Asks only when the tab's draft removes or reduces lines of the stored
  // order.
  static Task<bool> authorizeItemRemoval(UiContextRef context, ProviderContainer& container,
                                         std::string tabId);

  // Shared steps.
  static Task<bool> authorize(UiContextRef context, ProviderContainer& container,
                              std::string message, std::string permissionKey);
  // Whether the signed-in user's groups ask a PIN for the key. Repository
  // failures reach the caller.
  static bool requiresPin(ProviderContainer& container, const std::string& permissionKey);
};

}  // namespace pdv
