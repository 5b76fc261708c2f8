#pragma once
// The one way the terminal talks to the courier service of the maker's
// server: the store's courier board, phone pairings, routes (planning,
// suggestions, dispatch, changes, position, track and shape) and a shift's
// summary and settlement. No state between calls and no retries: callers
// decide what a failure means.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/courier_board.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/route_plan.h"
#include "core/models/courier_service/route_suggestion.h"
#include "core/models/courier_service/settlement_input.h"
#include "core/models/courier_service/settlement_preview.h"
#include "core/models/courier_service/shift_summary.h"
#include "core/utils/utc_time.h"
#include "pdv/couriers/courier_app_exception.h"

namespace pdv {

// One point of a courier's actual track.
struct TrackPointView {
  double lat = 0.0;
  double lng = 0.0;

  bool operator==(const TrackPointView&) const = default;
};

// Where a route's courier was last seen.
struct CourierPositionFix {
  UtcTime at;
  double lat = 0.0;
  double lng = 0.0;

  bool operator==(const CourierPositionFix&) const = default;
};

// A point of a route's planned shape: (latitude, longitude).
using RouteShapePoint = std::pair<double, double>;

// Every operation fails with CourierAppException for the service's refusals
// and transport failures, and with the record reader's CourierFormatError
// for a record that lacks a required field. The defaults answer like a
// service out of reach (CourierAppException::offline), so a fake overrides
// only what its test uses.
class CourierAppService {
 public:
  virtual ~CourierAppService() = default;

  // Nothing for a store that does not use the courier service (404).
  virtual Task<std::optional<CourierBoard>> board(std::string storeId);
  virtual Task<CourierPairing> createPairing(std::string storeId);
  virtual Task<CourierPairing> pairing(std::string pairingId);
  virtual Task<CourierPairing> approvePairing(std::string pairingId);
  virtual Task<CourierPairing> rejectPairing(std::string pairingId);
  // Unlinks the courier from the phone app.
  virtual Task<void> unlink(std::string courierId);
  // The new route; the order ids are its stops in the operator's order.
  virtual Task<CourierRoute> dispatch(std::string storeId, std::string courierId,
                                      std::vector<std::string> orderIds);
  virtual Task<RoutePlan> plan(std::string storeId, std::vector<std::string> orderIds);
  virtual Task<RouteSuggestion> suggestRoutes(std::string storeId);
  virtual Task<CourierRoute> cancel(std::string routeId);
  virtual Task<CourierRoute> addStops(std::string routeId, std::vector<std::string> orderIds);
  virtual Task<CourierRoute> removeStop(std::string routeId, std::string stopId);
  // Nothing while the courier has not been seen (204).
  virtual Task<std::optional<CourierPositionFix>> position(std::string routeId);
  // Empty while there is no track (204); unusable points are left out.
  virtual Task<std::vector<TrackPointView>> routeTrack(std::string routeId);
  // Nothing without a shape (204, 503, or fewer than two usable points).
  virtual Task<std::optional<std::vector<RouteShapePoint>>> routeShape(std::string routeId);
  virtual Task<ShiftSummary> shiftSummary(std::string shiftId);
  virtual Task<SettlementPreview> settlement(std::string shiftId);
  virtual Task<SettlementPreview> confirmSettlement(std::string shiftId, SettlementInput input);
  virtual Task<SettlementPreview> reopenSettlement(std::string shiftId);

  // Closes the HTTP client; calls in flight fail as "Sem conexão".
  virtual void dispose() {}
};

// The session's current access token, asked again for every request.
using CourierTokenSource = std::function<Task<std::optional<std::string>>()>;

// The one service of the container: over the configuration's API address
// (a new configuration gives a new service), the session's token and the
// platform's HTTP client, closed with the provider.
extern const Provider<std::shared_ptr<CourierAppService>> courierAppServiceProvider;

}  // namespace pdv
