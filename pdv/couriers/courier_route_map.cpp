/*
 * Keeps routes in order of first arrival, one per id, found by linear scan. Putting a known id
 * replaces that route in place: A, B and then a newer A leave the newer A first and B second.
 */
#include "pdv/couriers/courier_route_map.h"

#include <algorithm>

namespace pdv {

CourierRouteMap::CourierRouteMap(const std::vector<CourierRoute>& routes) {
  for (const CourierRoute& route : routes) {
    put(route);
  }
}

// The pointer leads into the map's own storage. A later put of the same id changes the route
// behind it, so copy the route to keep the earlier contents.
const CourierRoute* CourierRouteMap::find(std::string_view id) const {
  const auto it = std::find_if(routes_.begin(), routes_.end(),
                               [id](const CourierRoute& route) { return route.id == id; });
  return it == routes_.end() ? nullptr : &*it;
}

void CourierRouteMap::put(CourierRoute route) {
  const auto it = std::find_if(routes_.begin(), routes_.end(), [&route](const CourierRoute& known) {
    return known.id == route.id;
  });
  if (it == routes_.end()) {
    routes_.push_back(std::move(route));
  } else {
    *it = std::move(route);
  }
}

}  // namespace pdv
