#pragma once
// The courier pushes of the sync connection as the courier board follows
// them: one feed per resource, each a subscription to the records the sync
// engine reads from "courier-shifts", "courier-routes", "courier-pairings"
// and "courier-settlements" pushes, for whatever store they name. A new
// sync engine gives new feeds.

#include <functional>

#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/courier_shift_view.h"

namespace pdv {

// Calls the listener with every record pushed from now on, until the
// subscription ends.
template <class T>
using CourierEventFeed = std::function<Subscription(std::function<void(const T&)>)>;

extern const Provider<CourierEventFeed<CourierShiftView>> courierShiftEventsProvider;
extern const Provider<CourierEventFeed<CourierRoute>> courierRouteEventsProvider;
extern const Provider<CourierEventFeed<CourierPairing>> courierPairingEventsProvider;
extern const Provider<CourierEventFeed<CourierSettlement>> courierSettlementEventsProvider;

}  // namespace pdv
