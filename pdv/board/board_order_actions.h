#pragma once
// The callbacks the board page hands to every view: open an order (or, while
// a courier route is being assembled, select it), run a quick action, finish
// the delivered orders of a route, and start a new order. Quick actions and
// route finishing do nothing during route assembly.

#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/board/order_quick_action_handler.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

struct BoardOrderActions {
  static bool routeAssemblyActive(ProviderContainer& container);
  static void openOrder(ProviderContainer& container, const OrderModel& order);
  static Task<void> quickAction(UiContextRef context, ProviderContainer& container,
                                OrderModel order, OrderQuickAction action,
                                QuickActionPrompts prompts = {});
  static Task<void> finishDelivered(UiContextRef context, ProviderContainer& container,
                                    std::vector<OrderModel> orders, OpenCashier openCashier = {});
  // A new order's tab, always a new one, and its route.
  static void openNewOrder(ProviderContainer& container);
};

}  // namespace pdv
