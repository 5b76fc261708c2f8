#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/net/http_client.h"
#include "pdv/store_status/ifood_status.h"

namespace pdv {

// Reads iFood's merchant status of a store through the REST API.
class IfoodStatusService {
 public:
  static constexpr std::chrono::seconds kTimeout{60};

  IfoodStatusService(std::string apiBaseUrl, std::shared_ptr<HttpClient> http)
      : apiBaseUrl_(std::move(apiBaseUrl)), http_(std::move(http)) {}

  // Nothing on any failure: transport, time limit, a status other than 200,
  // an unreadable body or no delivery operation. Never fails.
  Task<std::optional<IfoodStatus>> fetchStatus(std::string accessToken, std::string storeId);

  const std::string& apiBaseUrl() const { return apiBaseUrl_; }

 private:
  std::string apiBaseUrl_;
  std::shared_ptr<HttpClient> http_;
};

inline constexpr const char* kIfoodStatusLoggerName = "IfoodStatus";

extern const Provider<std::shared_ptr<IfoodStatusService>> ifoodStatusServiceProvider;

// The status of one store (keyed by store id): nothing without an access
// token. Fetched when first watched, again only after an invalidation or
// when watched anew after release.
extern const ProviderFamily<FutureProvider<std::optional<IfoodStatus>>, std::string>
    ifoodStatusProvider;

}  // namespace pdv
