#pragma once
// Carries out a quick action pressed on an order of the board, or picked by
// dropping its card on another column: under the order's action lock it
// re-reads the order, re-checks the action, validates, appends the new
// status, saves through the order store and reports the outcome in a toast.

#include <functional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/order_quick_actions.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

using OpenOrderCallback = std::function<void(const OrderModel&)>;

// What the handler asks the operator on the screen that started the action.
// An absent prompt: the courier is not asked for, the finish needs no
// confirmation, and the payment switch stops.
struct QuickActionPrompts {
  // Opens a cash register for a finish when none is open.
  OpenCashier openCashier;
  // Nothing: the panel was dismissed. A value without a courier: "Nenhum".
  std::function<Task<std::optional<std::optional<CourierModel>>>(UiContextRef)> pickCourier;
  // The confirm-before-finish question, when the operator turned it on.
  std::function<Task<bool>(UiContextRef, OrderModel)> confirmFinish;
  // The switch payment dialog: the chosen method, or nothing.
  std::function<Task<std::optional<PaymentModel>>(UiContextRef, OrderModel)> choosePayment;
};

struct OrderQuickActionHandler {
  // `openOrder` receives the order when its validation fails, so the
  // operator can complete it in the editor.
  static Task<void> run(UiContextRef context, ProviderContainer& container, OrderQuickAction action,
                        OpenOrderCallback openOrder, OrderModel order,
                        QuickActionPrompts prompts = {});
};

// The order paid by one payment of `method`, its fee, discount and total
// recomputed under the campaigns (none while they are not loaded).
OrderModel switchedPaymentOrder(const OrderModel& order, const PaymentModel& method,
                                const std::optional<std::vector<CampaignModel>>& campaigns);

// The active store's configuration decides the tracking of every order.
bool boardTrackerEnabled(ProviderContainer& container, const OrderModel& order);

}  // namespace pdv
