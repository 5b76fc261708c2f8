#pragma once
// The courier service over HTTP: JSON requests with the session's bearer
// token, at most 15 s until the answer starts and 15 s more to read it, and
// records in the {"items": [record]} envelope.

#include <chrono>
#include <memory>
#include <string>

#include "base/time/clock.h"
#include "core/net/http_stream_client.h"
#include "pdv/couriers/courier_app_service.h"

namespace pdv {

struct CourierHttpLimits {
  std::chrono::milliseconds untilAnswer{15000};
  std::chrono::milliseconds toRead{15000};
};

class HttpCourierAppService final : public CourierAppService {
 public:
  // `apiBaseUrl` has no trailing slash; it must be https (plain http only to
  // a loopback test server), or every call fails without being sent. The
  // clock measures the reading limit.
  HttpCourierAppService(std::string apiBaseUrl, CourierTokenSource tokens,
                        std::shared_ptr<HttpStreamClient> http, std::shared_ptr<Clock> clock,
                        CourierHttpLimits limits = {});

  Task<std::optional<CourierBoard>> board(std::string storeId) override;
  Task<CourierPairing> createPairing(std::string storeId) override;
  Task<CourierPairing> pairing(std::string pairingId) override;
  Task<CourierPairing> approvePairing(std::string pairingId) override;
  Task<CourierPairing> rejectPairing(std::string pairingId) override;
  Task<void> unlink(std::string courierId) override;
  Task<CourierRoute> dispatch(std::string storeId, std::string courierId,
                              std::vector<std::string> orderIds) override;
  Task<RoutePlan> plan(std::string storeId, std::vector<std::string> orderIds) override;
  Task<RouteSuggestion> suggestRoutes(std::string storeId) override;
  Task<CourierRoute> cancel(std::string routeId) override;
  Task<CourierRoute> addStops(std::string routeId, std::vector<std::string> orderIds) override;
  Task<CourierRoute> removeStop(std::string routeId, std::string stopId) override;
  Task<std::optional<CourierPositionFix>> position(std::string routeId) override;
  Task<std::vector<TrackPointView>> routeTrack(std::string routeId) override;
  Task<std::optional<std::vector<RouteShapePoint>>> routeShape(std::string routeId) override;
  Task<ShiftSummary> shiftSummary(std::string shiftId) override;
  Task<SettlementPreview> settlement(std::string shiftId) override;
  Task<SettlementPreview> confirmSettlement(std::string shiftId, SettlementInput input) override;
  Task<SettlementPreview> reopenSettlement(std::string shiftId) override;
  void dispose() override;

  // What a call needs after its first suspension; shared with the calls in
  // flight, so the service may go away under them.
  struct Link;

 private:
  std::shared_ptr<const Link> link_;
};

}  // namespace pdv
