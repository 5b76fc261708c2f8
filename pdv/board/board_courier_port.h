#pragma once
// What route assembly and the route suggestion read of the courier feature:
// the orders already on active routes, the couriers waiting at the store,
// whether the courier board is live with someone at the store, the
// suggestion call and the board's clock and timers. The courier feature
// binds these; until it does no order is routed, nobody is at the store and
// no suggestion is asked for.

#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "core/models/courier_service/route_suggestion.h"

namespace pdv {

class RouteSuggestionService {
 public:
  virtual ~RouteSuggestionService() = default;
  // The service's suggested routes for the store, in its order; any failure
  // is an exception.
  virtual Task<RouteSuggestion> suggestRoutes(std::string storeId) = 0;
};

// None: the hint never asks.
extern const Provider<std::shared_ptr<RouteSuggestionService>> routeSuggestionServiceProvider;
// The ids of the orders that are stops of active routes, ascending.
extern const Provider<std::vector<std::string>> routedOrderIdsProvider;
// The ids of the couriers whose open shift is at the store, ascending.
extern const Provider<std::vector<std::string>> couriersAtStoreProvider;
// Defined with the courier board (pdv/couriers/courier_board.cpp): the
// courier link is realtime, the board is enabled and someone is at the store.
extern const Provider<bool> courierAtStoreProvider;
// The courier board's clock and timer factory; the application's by default.
extern const Provider<std::shared_ptr<Clock>> courierClockProvider;
extern const Provider<std::shared_ptr<Scheduler>> courierRetryTimerProvider;

}  // namespace pdv
