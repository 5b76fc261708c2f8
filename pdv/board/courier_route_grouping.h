#pragma once
// Which of the day's orders the board shows inside a courier route instead
// of on their own.

#include <memory>
#include <vector>

#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_routes_by_id.h"
#include "core/models/order/order_model.h"

namespace pdv {

struct CourierRouteGroup {
  CourierRoute route;
  // The route's orders, by stop position.
  std::vector<std::shared_ptr<OrderModel>> orders;
};

struct CourierRouteGrouping {
  std::vector<CourierRouteGroup> groups;          // routes oldest first
  std::vector<std::shared_ptr<OrderModel>> rest;  // in input order
};

// Walking the routes oldest first, an order belongs to the last route that
// lists it as a pending stop of an active route, or as a delivered stop
// while the order itself is still "delivery"; a later route listing it any
// other way takes it out again. Routes without any of the orders give no
// group.
CourierRouteGrouping groupOrdersByCourierRoute(
    const std::vector<std::shared_ptr<OrderModel>>& orders, const CourierRoutesById& routes);

}  // namespace pdv
