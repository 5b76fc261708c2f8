/*
 * Gives the courier operations their default answers and builds the service the application uses.
 * Each default ignores its arguments and returns a task that has already failed as offline, so a
 * subclass that leaves an operation out still gives its callers a failure they know how to handle.
 * The provider makes the HTTP implementation instead, wiring in the configuration, token source,
 * HTTP client and clock, and disposes it with itself.
 */
#include "pdv/couriers/courier_app_service.h"

#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/couriers/http_courier_app_service.h"

namespace pdv {

namespace {

// The failure travels inside the returned task instead of being thrown at the call, so callers
// meet it where they await. T has to be named at each call, since there is no argument to deduce
// it from.
template <class T>
Task<T> courierOutOfReach() {
  return failed<T>(std::make_exception_ptr(CourierAppException::offline()));
}

}  // namespace

// Fails rather than answering with an empty optional: empty would mean a store without the courier
// service, and the board controller retries a failure but not that.
Task<std::optional<CourierBoard>> CourierAppService::board(std::string) {
  return courierOutOfReach<std::optional<CourierBoard>>();
}
Task<CourierPairing> CourierAppService::createPairing(std::string) {
  return courierOutOfReach<CourierPairing>();
}
Task<CourierPairing> CourierAppService::pairing(std::string) {
  return courierOutOfReach<CourierPairing>();
}
Task<CourierPairing> CourierAppService::approvePairing(std::string) {
  return courierOutOfReach<CourierPairing>();
}
Task<CourierPairing> CourierAppService::rejectPairing(std::string) {
  return courierOutOfReach<CourierPairing>();
}
Task<void> CourierAppService::unlink(std::string) {
  return courierOutOfReach<void>();
}
Task<CourierRoute> CourierAppService::dispatch(std::string, std::string, std::vector<std::string>) {
  return courierOutOfReach<CourierRoute>();
}
Task<RoutePlan> CourierAppService::plan(std::string, std::vector<std::string>) {
  return courierOutOfReach<RoutePlan>();
}
Task<RouteSuggestion> CourierAppService::suggestRoutes(std::string) {
  return courierOutOfReach<RouteSuggestion>();
}
Task<CourierRoute> CourierAppService::cancel(std::string) {
  return courierOutOfReach<CourierRoute>();
}
Task<CourierRoute> CourierAppService::addStops(std::string, std::vector<std::string>) {
  return courierOutOfReach<CourierRoute>();
}
Task<CourierRoute> CourierAppService::removeStop(std::string, std::string) {
  return courierOutOfReach<CourierRoute>();
}
Task<std::optional<CourierPositionFix>> CourierAppService::position(std::string) {
  return courierOutOfReach<std::optional<CourierPositionFix>>();
}
Task<std::vector<TrackPointView>> CourierAppService::routeTrack(std::string) {
  return courierOutOfReach<std::vector<TrackPointView>>();
}
Task<std::optional<std::vector<RouteShapePoint>>> CourierAppService::routeShape(std::string) {
  return courierOutOfReach<std::optional<std::vector<RouteShapePoint>>>();
}
Task<ShiftSummary> CourierAppService::shiftSummary(std::string) {
  return courierOutOfReach<ShiftSummary>();
}
Task<SettlementPreview> CourierAppService::settlement(std::string) {
  return courierOutOfReach<SettlementPreview>();
}
Task<SettlementPreview> CourierAppService::confirmSettlement(std::string, SettlementInput) {
  return courierOutOfReach<SettlementPreview>();
}
Task<SettlementPreview> CourierAppService::reopenSettlement(std::string) {
  return courierOutOfReach<SettlementPreview>();
}

const Provider<std::shared_ptr<CourierAppService>> courierAppServiceProvider{
    "courierAppServiceProvider", [](Ref& ref) -> std::shared_ptr<CourierAppService> {
      // Watched, so a changed configuration builds a new service over the new address.
      const AppConfig& config = ref.watch(appConfigProvider);
      ProviderContainer* container = &ref.container();
      // Runs at request time, long after this function has returned, so it captures the container
      // and not ref. The session source is read, not watched: a new session source does not
      // rebuild the service.
      CourierTokenSource tokens = [container] {
        return container->read(sessionSourceProvider)->accessToken();
      };
      auto service = std::make_shared<HttpCourierAppService>(
          config.syncConfig.apiBaseUrl, std::move(tokens),
          std::make_shared<SoupHttpStreamClient>(ref.watch(schedulerProvider)),
          ref.watch(clockProvider));
      // The callback shares ownership, so the service still exists when it is disposed.
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

}  // namespace pdv
