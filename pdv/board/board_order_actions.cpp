/*
 * Turns board clicks into work on the open-order tabs, the router and the workflow handlers. The
 * route selection's active flag is read afresh on entry and decides whether a click selects, acts
 * or is ignored. Starting a new order doesn't look at that flag.
 */
#include "pdv/board/board_order_actions.h"

#include "pdv/board/route_selection.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/workflow/delivered_batch_finisher.h"
#include "pdv/workflow/ports/navigation_port.h"

namespace pdv {

bool BoardOrderActions::routeAssemblyActive(ProviderContainer& container) {
  return container.read(routeSelectionProvider).active;
}

void BoardOrderActions::openOrder(ProviderContainer& container, const OrderModel& order) {
  if (routeAssemblyActive(container)) {
    container.read(routeSelectionProvider.notifier()).toggle(order);
    return;
  }
  // The tab is opened before navigating, so it already exists when the order's route is requested.
  container.read(openOrdersProvider.notifier()).openExistingTab(order);
  container.read(navigationPortProvider)->go(PdvRoutes::order(order.id));
}

Task<void> BoardOrderActions::quickAction(UiContextRef context, ProviderContainer& container,
                                          OrderModel order, OrderQuickAction action,
                                          QuickActionPrompts prompts) {
  if (routeAssemblyActive(container)) {
    co_return;
  }
  ProviderContainer* owner = &container;
  // Goes back through openOrder, which checks route assembly again when the callback fires: if
  // assembly started meanwhile, the order is toggled and not opened. The container is captured by
  // address and must outlive the callback.
  OpenOrderCallback open = [owner](const OrderModel& target) { openOrder(*owner, target); };
  Task<void> running =
      OrderQuickActionHandler::run(std::move(context), container, action, std::move(open),
                                   std::move(order), std::move(prompts));
  co_await running;
}

Task<void> BoardOrderActions::finishDelivered(UiContextRef context, ProviderContainer& container,
                                              std::vector<OrderModel> orders,
                                              OpenCashier openCashier) {
  if (routeAssemblyActive(container)) {
    co_return;
  }
  Task<int> finishing = DeliveredBatchFinisher::finishDeliveredBatch(
      std::move(context), container, std::move(orders), std::move(openCashier));
  co_await finishing;
}

void BoardOrderActions::openNewOrder(ProviderContainer& container) {
  // The route is built from the id that openNewTab returns, so the tab comes first.
  const std::string tabId = container.read(openOrdersProvider.notifier()).openNewTab();
  container.read(navigationPortProvider)->go(PdvRoutes::orderNew(tabId));
}

}  // namespace pdv
