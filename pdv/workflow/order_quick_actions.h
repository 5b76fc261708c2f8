#pragma once
// The rules behind the buttons that move an order forward from its card on
// the board, and the small checks around an open order's payment.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/courier/courier_model.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

enum class OrderQuickAction {
  ready,          // mark ready
  dispatch,       // send out for delivery
  finish,         // finish, or close the bill
  switchPayment,  // the customer paid with another method at delivery
};

std::string_view orderQuickActionName(OrderQuickAction action);
// "ready", "delivery", "finished"; none for switchPayment.
std::optional<std::string_view> orderQuickActionTargetStatus(OrderQuickAction action);

// The status the rules read: an iFood dispute nobody answered yet counts as
// "cancellation_requested".
std::string effectiveOrderStatus(const OrderModel& order);

std::vector<OrderQuickAction> orderQuickActions(const OrderModel& order, bool trackerEnabled);
bool orderTrackerEnabled(const OrderModel& order, const std::optional<StoreModel>& store);
std::optional<OrderQuickAction> orderDropAction(const OrderModel& order,
                                                const std::vector<std::string>& columnStatuses,
                                                bool trackerEnabled);
std::string orderQuickActionLabel(const OrderModel& order, OrderQuickAction action);
// Time since the latest "ready" entry of the history (zero when that lies
// in the future); none without one.
std::optional<std::chrono::microseconds> readyWait(const OrderModel& order, UtcTime now);
bool canSwitchPaymentAtDelivery(const OrderModel& order);
bool nfceLocksPayments(const std::vector<FiscalDocumentModel>& documents);
// Before sending out for delivery, from the card or the checkout: the order
// has no courier and either the list is unknown (still loading) or some
// courier of it is active.
bool shouldPromptForCourier(
    const std::optional<std::vector<std::shared_ptr<CourierModel>>>& couriers,
    const OrderModel& order);

}  // namespace pdv
