/*
 * Splits a list of orders into courier route groups and a rest. One pass over the routes, oldest
 * first, decides for each order which route holds it, and later routes overwrite or cancel what
 * earlier ones decided. Two further passes then build the groups and the rest from that finished
 * table, so neither may start before the first pass is complete.
 */
#include "pdv/board/courier_route_grouping.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/constants/enums.h"

namespace pdv {

namespace {

// routeId points into the caller's routes, so an assignment is valid only while
// groupOrdersByCourierRoute runs.
struct RouteAssignment {
  const std::string* routeId = nullptr;
  std::int64_t position = 0;
};

bool belongsToRoute(const CourierRoute& route, const CourierRouteStop& stop,
                    const OrderModel& order) {
  return (stop.status == CourierStopStatus::pending &&
          route.status == CourierRouteStatus::active) ||
         (stop.status == CourierStopStatus::delivered &&
          OrderStatusValue::fromString(order.statusCurrent) == OrderStatusValue::delivery);
}

}  // namespace

CourierRouteGrouping groupOrdersByCourierRoute(
    const std::vector<std::shared_ptr<OrderModel>>& orders, const CourierRoutesById& routes) {
  CourierRouteGrouping grouping;
  // With no routes or no orders there is nothing to group, and the input is handed back whole as
  // the rest.
  if (routes.empty() || orders.empty()) {
    grouping.rest = orders;
    return grouping;
  }
  std::unordered_map<std::string, const OrderModel*> byId;
  for (const std::shared_ptr<OrderModel>& order : orders) {
    byId.insert_or_assign(order->id, order.get());
  }
  std::vector<const CourierRoute*> oldestFirst;
  for (const CourierRoute& route : routes) {
    oldestFirst.push_back(&route);
  }
  // Routes with the same createdAt keep the order in which routes lists them, and the later one of
  // them wins a shared order.
  std::stable_sort(
      oldestFirst.begin(), oldestFirst.end(),
      [](const CourierRoute* a, const CourierRoute* b) { return a->createdAt < b->createdAt; });

  std::unordered_map<std::string, RouteAssignment> assigned;
  for (const CourierRoute* route : oldestFirst) {
    for (const CourierRouteStop& stop : route->stops) {
      const auto order = byId.find(stop.orderId);
      if (order == byId.end()) {
        continue;
      }
      if (belongsToRoute(*route, stop, *order->second)) {
        assigned.insert_or_assign(stop.orderId, RouteAssignment{&route->id, stop.position});
      } else {
        // If an older active route has order 7 as a pending stop and a newer finished route also
        // lists it as pending, the older assignment is removed here and order 7 ends up in the
        // rest.
        assigned.erase(stop.orderId);
      }
    }
  }

  for (const CourierRoute* route : oldestFirst) {
    std::vector<std::pair<std::int64_t, std::shared_ptr<OrderModel>>> members;
    for (const std::shared_ptr<OrderModel>& order : orders) {
      const auto it = assigned.find(order->id);
      if (it != assigned.end() && *it->second.routeId == route->id) {
        members.emplace_back(it->second.position, order);
      }
    }
    if (members.empty()) {
      continue;
    }
    // Stops with equal positions keep the input order of their orders.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The route is copied, so the group does not depend on the caller's routes afterwards.
    CourierRouteGroup group{*route, {}};
    for (auto& member : members) {
      group.orders.push_back(std::move(member.second));
    }
    grouping.groups.push_back(std::move(group));
  }
  for (const std::shared_ptr<OrderModel>& order : orders) {
    if (!assigned.contains(order->id)) {
      grouping.rest.push_back(order);
    }
  }
  return grouping;
}

}  // namespace pdv
