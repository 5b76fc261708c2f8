/*
 * Gathers orders into one courier route and drops those that can no longer go. start() fills the
 * state, toggle() edits it by hand, and prune() runs from the listeners set up in build() when the
 * orders or the routed ids change. Adding by hand and pruning share isDispatchable(), so an order
 * is kept by the same rule that let it in.
 */
#include "pdv/board/route_selection.h"

#include <algorithm>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/board_courier_port.h"

namespace pdv {

namespace {

bool containsId(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool RouteSelection::isDispatchable(const OrderModel& order,
                                    const std::vector<std::string>& routedIds) {
  if (order.type != OrderType(OrderType::delivery).wire()) {
    return false;
  }
  const std::string& status = order.statusCurrent;
  const bool waiting = status == OrderStatusValue(OrderStatusValue::pending).wire() ||
                       status == OrderStatusValue(OrderStatusValue::processing).wire() ||
                       status == OrderStatusValue(OrderStatusValue::ready).wire();
  return waiting && !containsId(routedIds, order.id);
}

RouteSelectionState RouteSelection::build(Ref& ref) {
  // The value is not used here: watching it makes a change of store rerun build(), whose empty
  // state ends the assembly.
  ref.watch(activeStoreIdProvider);
  ref.listen(ordersStreamProvider,
             [this](const AsyncValue<std::vector<std::shared_ptr<OrderModel>>>&) { prune(); });
  ref.listen(routedOrderIdsProvider, [this](const std::vector<std::string>&) { prune(); });
  // Once no courier is at the store the whole assembly ends, not just its list of ids.
  ref.listen(courierAtStoreProvider, [this](bool atStore) {
    if (!atStore) {
      clear();
    }
  });
  return {};
}

RouteSelectionState RouteSelection::start(RouteSelectionStart values) {
  RouteSelectionState next{true, std::move(values.orderIds), std::move(values.suggestedCourierId),
                           values.suggestedPlannedM, values.suggestedPlannedS};
  setState(next);
  return next;
}

void RouteSelection::toggle(const OrderModel& order) {
  if (!state().active) {
    return;
  }
  std::vector<std::string> ids = state().orderIds;
  const auto selected = std::find(ids.begin(), ids.end(), order.id);
  // Removal comes first and needs no dispatch check, so an order that has stopped being
  // dispatchable can still be taken out.
  if (selected != ids.end()) {
    ids.erase(selected);
  } else if (isDispatchable(order, ref().read(routedOrderIdsProvider))) {
    ids.push_back(order.id);
  } else {
    return;
  }
  setState({true, std::move(ids), std::nullopt, std::nullopt, std::nullopt});
}

RouteSelectionState RouteSelection::clear() {
  setState({});
  return {};
}

void RouteSelection::prune() {
  const RouteSelectionState& current = state();
  if (!current.active || current.orderIds.empty()) {
    return;
  }
  const AsyncValue<std::vector<std::shared_ptr<OrderModel>>>& orders =
      ref().read(ordersStreamProvider);
  // Without a list no order can be judged, so the selection waits unchanged until one arrives.
  if (!orders.hasValue()) {
    return;
  }
  const std::vector<std::string>& routed = ref().read(routedOrderIdsProvider);
  std::map<std::string, const OrderModel*> selected;
  for (const std::shared_ptr<OrderModel>& order : orders.value()) {
    if (containsId(current.orderIds, order->id)) {
      selected.emplace(order->id, order.get());
    }
  }
  std::vector<std::string> kept;
  for (const std::string& id : current.orderIds) {
    const auto it = selected.find(id);
    // An order the list does not hold yet stays selected.
    if (it == selected.end() || isDispatchable(*it->second, routed)) {
      kept.push_back(id);
    }
  }
  // The kept ids are a subset of the old ones, so equal sizes mean nothing was dropped and no new
  // state is published. With A, B and C selected and B now routed, A and C remain: the suggested
  // courier stays, but the planned figures, which belonged to all three, are cleared.
  if (kept.size() != current.orderIds.size()) {
    setState({true, std::move(kept), current.suggestedCourierId, std::nullopt, std::nullopt});
  }
}

const NotifierProvider<RouteSelection> routeSelectionProvider{"routeSelectionProvider",
                                                              {.autoDispose = true}};

std::vector<std::string> dispatchableIds(
    const std::vector<std::string>& ids,
    const std::map<std::string, std::shared_ptr<OrderModel>>& ordersById,
    const std::vector<std::string>& routedIds) {
  std::vector<std::string> out;
  for (const std::string& id : ids) {
    const auto it = ordersById.find(id);
    // Unknown ids and null entries are left out here, whereas prune() keeps an id the list does
    // not hold.
    if (it != ordersById.end() && it->second &&
        RouteSelection::isDispatchable(*it->second, routedIds)) {
      out.push_back(id);
    }
  }
  return out;
}

}  // namespace pdv
