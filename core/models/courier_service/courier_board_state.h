#pragma once
// The live picture of the store's couriers every screen reads: couriers on
// shift, recently ended shifts, routes with their stops, the stop of every
// order on an active route, and the phones waiting for the store's approval.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_routes_by_id.h"
#include "core/models/courier_service/courier_shift_view.h"

namespace pdv {

// The fields copyWith replaces; the others are kept.
struct CourierBoardChanges {
  std::optional<bool> enabled{};
  std::optional<std::vector<CourierPairing>> pendingPairings{};
  std::optional<std::vector<CourierShiftView>> recentShifts{};
  std::optional<CourierRoutesById> routes{};
  std::optional<std::vector<CourierShiftView>> shifts{};
};

// An immutable value, replaced as a whole. The initial value is a board
// that is not enabled and holds nothing.
struct CourierBoardState {
  // The store uses the courier service and the last load succeeded.
  bool enabled = false;
  // Open shifts started less than 16 hours ago.
  std::vector<CourierShiftView> shifts;
  // Shifts that ended recently, newest first after an ended-shift event.
  std::vector<CourierShiftView> recentShifts;
  CourierRoutesById routes;
  // Every stop of every active route, by order id; when two active routes
  // hold one order, the route later in `routes` wins. Derived from routes.
  std::map<std::string, CourierRouteStop> stopsByOrderId;
  // Claimed pairings waiting for the store's decision, in arrival order.
  std::vector<CourierPairing> pendingPairings;

  // stopsByOrderId is recomputed exactly when routes is given.
  CourierBoardState copyWith(CourierBoardChanges changes) const;

  bool operator==(const CourierBoardState&) const = default;
};

std::map<std::string, CourierRouteStop> stopsOfActiveRoutes(const CourierRoutesById& routes);

}  // namespace pdv
