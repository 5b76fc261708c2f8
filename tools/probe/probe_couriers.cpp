// pdv-probe entries of the route cards' rules: grouping the board's orders
// by courier route, the stop and collect texts, and the map link of a
// coordinate. Orders are in their stored form, routes and stops as the
// courier service sends them; times are shown in the zone TZ names.
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/models/courier_service/courier_route.h"
#include "core/models/order/order_model.h"
#include "core/models/order/order_payment.h"
#include "pdv/board/courier_route_grouping.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/couriers/courier_stop_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

std::vector<std::shared_ptr<OrderModel>> courierProbeOrders(const boost::json::value& list) {
  if (!list.is_array()) {
    throw UsageError("argument 1: expected a list of orders");
  }
  std::vector<std::shared_ptr<OrderModel>> orders;
  for (const boost::json::value& row : list.get_array()) {
    if (!row.is_object()) {
      throw UsageError("argument 1: every order must be an object");
    }
    orders.push_back(std::make_shared<OrderModel>(OrderModel::fromJson(row.get_object())));
  }
  return orders;
}

// {"<route id>": route, ...} in the board's order.
CourierRoutesById courierProbeRoutes(const boost::json::object& routes) {
  CourierRoutesById map;
  for (const auto& [id, route] : routes) {
    if (!route.is_object()) {
      throw UsageError("argument 2: every route must be an object");
    }
    map.put(CourierRoute::fromJson(route.get_object()));
  }
  return map;
}

boost::json::array courierProbeIds(const std::vector<std::shared_ptr<OrderModel>>& orders) {
  boost::json::array ids;
  for (const auto& order : orders) {
    ids.emplace_back(order->id);
  }
  return ids;
}

}  // namespace

void registerCourierEntries(ProbeRegistry& registry) {
  // {"groups": [{"route": "<id>", "orders": ["<id>", ...]}], "rest": [...]}
  registry.addFunction(
      "groupOrdersByCourierRoute", [](boost::json::value orders, boost::json::object routes) {
        const CourierRouteGrouping grouping =
            groupOrdersByCourierRoute(courierProbeOrders(orders), courierProbeRoutes(routes));
        boost::json::array groups;
        for (const CourierRouteGroup& group : grouping.groups) {
          groups.push_back(boost::json::object{{"route", group.route.id},
                                               {"orders", courierProbeIds(group.orders)}});
        }
        return boost::json::object{{"groups", std::move(groups)},
                                   {"rest", courierProbeIds(grouping.rest)}};
      });
  registry.addFunction(
      "courierStopLabel", [](boost::json::object stop, std::optional<boost::json::object> order) {
        std::optional<OrderModel> known;
        if (order) {
          known = OrderModel::fromJson(*order);
        }
        return courierStopLabel(CourierRouteStop::fromJson(stop), known ? &*known : nullptr);
      });
  registry.addFunction("courierCollectLabel", [](boost::json::object order) {
    return courierCollectLabel(OrderModel::fromJson(order));
  });
  registry.addFunction("_collectPart", [](boost::json::object payment, std::int64_t fallback) {
    return courierCollectPart(OrderPayment::fromJson(payment), fallback);
  });
  registry.addFunction("_failureText", [](boost::json::object stop) {
    return courierFailureText(CourierRouteStop::fromJson(stop));
  });
  registry.addFunction("courierPositionUri", [](double latitude, double longitude) {
    return courierPositionUri(latitude, longitude);
  });
}

}  // namespace pdv::probe
