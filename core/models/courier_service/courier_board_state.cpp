/*
 * Builds each new board state as a changed copy of the old one and keeps the order-to-stop index
 * in step with the routes.
 */
#include "core/models/courier_service/courier_board_state.h"

namespace pdv {

std::map<std::string, CourierRouteStop> stopsOfActiveRoutes(const CourierRoutesById& routes) {
  std::map<std::string, CourierRouteStop> out;
  for (const CourierRoute& route : routes) {
    if (route.status != CourierRouteStatus::active) {
      continue;
    }
    for (const CourierRouteStop& stop : route.stops) {
      // Overwriting is what lets the later route win; a plain insert would keep the stop of the
      // earlier one.
      out.insert_or_assign(stop.orderId, stop);
    }
  }
  return out;
}

CourierBoardState CourierBoardState::copyWith(CourierBoardChanges changes) const {
  CourierBoardState next = *this;
  if (changes.enabled) {
    next.enabled = *changes.enabled;
  }
  // An empty optional keeps the old list, while an optional holding an empty vector clears it.
  if (changes.pendingPairings) {
    next.pendingPairings = std::move(*changes.pendingPairings);
  }
  if (changes.recentShifts) {
    next.recentShifts = std::move(*changes.recentShifts);
  }
  if (changes.routes) {
    next.routes = std::move(*changes.routes);
    // Has to follow the assignment above, because it reads the new routes from next;
    // changes.routes has already been moved from.
    next.stopsByOrderId = stopsOfActiveRoutes(next.routes);
  }
  if (changes.shifts) {
    next.shifts = std::move(*changes.shifts);
  }
  return next;
}

}  // namespace pdv
