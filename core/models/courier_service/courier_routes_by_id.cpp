/*
 * Keeps routes in a vector with one entry per id, a rule that holds because the constructor also
 * adds through put.
 */
#include "core/models/courier_service/courier_routes_by_id.h"

#include <algorithm>

namespace pdv {

CourierRoutesById::CourierRoutesById(const std::vector<CourierRoute>& routes) {
  for (const CourierRoute& route : routes) {
    put(route);
  }
}

// The pointer aims into the vector, so a later put can leave it dangling or change the route
// behind it.
const CourierRoute* CourierRoutesById::find(std::string_view id) const {
  const auto it = std::find_if(routes_.begin(), routes_.end(),
                               [id](const CourierRoute& route) { return route.id == id; });
  return it == routes_.end() ? nullptr : &*it;
}

// Putting ids A, B, A leaves A, B, with A holding the later route.
void CourierRoutesById::put(CourierRoute route) {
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
