#pragma once
// The pure rules of the order editor's frame: how a requested route maps to
// the open tabs, what a tab chip says, where closing a tab leads, and when
// closing must ask first.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/order/order_model.h"
#include "core/utils/utc_time.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_tab.h"

namespace pdv {

// What the editor host does with the open tabs for the route it was given.
enum class RouteTabAction {
  none,          // no tab requested, or the requested tab is open and active
  activate,      // the tab is open: it becomes active, nothing is loaded
  openNew,       // a new empty order under the requested id
  openSeeded,    // the order passed along opens in its own tab, loaded
  openForOrder,  // the order's tab opens without the order: the editor loads it
};

const char* routeTabActionName(RouteTabAction action);

// "/orders/new/:tabId" gives a tab id and no order id; "/orders/:id" gives
// the id as both. An order passed along counts only when its id is the
// route's order id. An open tab is never reloaded or given another order.
RouteTabAction reconcileRequestedRoute(const OpenOrdersState& open,
                                       const std::optional<std::string>& requestedTabId,
                                       const std::optional<std::string>& orderId,
                                       const std::optional<std::string>& passedOrderId);

// The first word of the order's customer name, else the type's label
// ("Retirada", "Mesa", "Comanda", "Entrega", "Para viagem").
std::string tabChipName(const OrderModel& order);

// "#<control> · <name>"; the tab's label stands in for an empty control.
std::string tabChipTitle(const OrderModel& order, const std::string& tabLabel);

// How long the order has been running: to its last status change once it is
// finished, canceled, refused or refunded (zero without history), otherwise
// to `now`. Never negative: a server stamp ahead of this clock gives zero.
std::chrono::seconds tabElapsed(const OrderModel& order, UtcTime now);

// "HH:MM" with hours uncapped ("26:05").
std::string formatHoursMinutes(std::chrono::seconds elapsed);

// "<elapsed> · <total>"
std::string tabChipSubtitle(const OrderModel& order, UtcTime now);

// Where the editor goes once a tab is closed: the tab active afterwards,
// else the closed tab's origin, else the board.
std::string closedTabDestination(const std::optional<OrderTab>& activeAfter,
                                 const std::optional<std::string>& closedOrigin);

// Whether closing the tab throws away lines that were never saved: any line
// of a new order; for a stored order, a line it did not load with or a
// loaded one taken away or reduced.
bool closingDiscardsLines(const OrderModel& draft, const std::optional<OrderModel>& loaded);
bool closingDiscardsLines(const DraftOrderNotifier& draft);

}  // namespace pdv
