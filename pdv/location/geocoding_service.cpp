#include "pdv/location/geocoding_service.h"

#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"
#include "pdv/location/error_type_name.h"

namespace pdv {

Task<std::optional<GeocodeHit>> GeocodingService::geocode(GeocodeRequest request) {
  // The service may be replaced while the call runs; keep the client.
  std::shared_ptr<SyncClient> client = client_;
  try {
    boost::json::object params = geocodeParams(request);
    RpcResult result =
        co_await client->sendRpcRequest(kGeocodeAction, std::move(params), kLocationCallTimeout);
    co_return readGeocodeReply(result.success, result.data);
  } catch (const std::exception& e) {
    createLogger(kGeocodingLoggerName)->warn("Geocode failed: {}", errorTypeName(e));
  }
  co_return std::nullopt;
}

const Provider<std::shared_ptr<GeocodingService>> geocodingServiceProvider{
    "geocodingServiceProvider",
    [](Ref& ref) { return std::make_shared<GeocodingService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
