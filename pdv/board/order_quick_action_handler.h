#pragma once
// Carries out a quick action pressed on an order of the board, or picked by
// dropping its card on another column: under the order's action lock it
// re-reads the order, re-checks the action, validates, appends the new
// status, saves through the order store and reports the outcome in a toast.

#include <functional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/order_quick_actions.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

using OpenOrderCallback = std::function<void(const OrderModel&)>;

struct OrderQuickActionHandler {
  // `openOrder` receives the order when its validation fails, so the
  // operator can complete it in the editor. `openCashier` opens a cash
  // register for a finish when none is open.
  static Task<void> run(UiContextRef context, ProviderContainer& container, OrderQuickAction action,
                        OpenOrderCallback openOrder, OrderModel order,
                        OpenCashier openCashier = {});
};

// The active store's configuration decides the tracking of every order.
bool boardTrackerEnabled(ProviderContainer& container, const OrderModel& order);

}  // namespace pdv
