#pragma once

#include <memory>
#include <optional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/sync_client.h"
#include "pdv/location/geocode_hit.h"
#include "pdv/location/location_calls.h"

namespace pdv {

// Asks the server for the coordinates of a typed address.
class GeocodingService {
 public:
  explicit GeocodingService(std::shared_ptr<SyncClient> client) : client_(std::move(client)) {}

  // Nothing on any failure; never fails. Only an unreadable reply is logged.
  Task<std::optional<GeocodeHit>> geocode(GeocodeRequest request);

 private:
  std::shared_ptr<SyncClient> client_;
};

inline constexpr const char* kGeocodingLoggerName = "Geocoding";

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<GeocodingService>> geocodingServiceProvider;

}  // namespace pdv
