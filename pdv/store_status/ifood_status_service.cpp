/*
 * Asks the REST API for a store's merchant status and turns the reply into an IfoodStatus, or into
 * nothing when the request or its reading fails. Watching ifoodStatusProvider runs
 * loadIfoodStatus, which takes the service, waits for an access token and passes token and store
 * id to fetchStatus. The service watches the configuration and the scheduler, so a change of
 * either replaces it and makes the watched statuses load again.
 */
#include "pdv/store_status/ifood_status_service.h"

#include <boost/json/parse.hpp>

#include "core/logging/logger.h"
#include "core/net/soup_http_client.h"
#include "core/net/uri_parts.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"

namespace pdv {

namespace {

Task<std::optional<IfoodStatus>> loadIfoodStatus(Ref ref, std::string storeId) {
  // The service is watched, so a replaced one triggers a new fetch, while the session is only read
  // and triggers none. Both are taken before the first suspension, so ref is not used after it.
  std::shared_ptr<IfoodStatusService> service = ref.watch(ifoodStatusServiceProvider);
  std::shared_ptr<SessionSource> session = ref.read(sessionSourceProvider);
  std::optional<std::string> token = co_await session->accessToken();
  if (!token) {
    co_return std::nullopt;
  }
  co_return co_await service->fetchStatus(std::move(*token), std::move(storeId));
}

}  // namespace

Task<std::optional<IfoodStatus>> IfoodStatusService::fetchStatus(std::string accessToken,
                                                                 std::string storeId) {
  // Only locals after the first suspension: the service may be replaced
  // while the request runs.
  std::shared_ptr<HttpClient> http = http_;
  // The id becomes one segment of the URL path, so it is escaped before it is joined in.
  const std::optional<std::string> store = escapeUriPathSegment(storeId);
  if (!store) {
    co_return std::nullopt;  // no store has an id that cannot be addressed
  }
  HttpRequest request;
  request.url = apiBaseUrl_ + "/ifood-integrations/" + *store + "/merchant/status";
  request.headers.emplace_back("Authorization", "Bearer " + accessToken);
  request.timeout = kTimeout;
  HttpResponse response;
  try {
    response = co_await http->send(std::move(request));
  } catch (const std::exception& e) {
    createLogger(kIfoodStatusLoggerName)
        ->debug("iFood merchant status request failed: {}", e.what());
    co_return std::nullopt;
  }
  if (response.status != 200) {
    createLogger(kIfoodStatusLoggerName)
        ->debug("iFood merchant status answered HTTP {}", response.status);
    co_return std::nullopt;
  }
  // With an error_code, parse reports malformed JSON here instead of throwing, which matters
  // because this runs outside the try block.
  boost::system::error_code error;
  const boost::json::value body = boost::json::parse(response.body, error);
  if (error) {
    co_return std::nullopt;
  }
  co_return IfoodStatus::fromMerchantStatusReply(body);
}

const Provider<std::shared_ptr<IfoodStatusService>> ifoodStatusServiceProvider{
    "ifoodStatusServiceProvider", [](Ref& ref) {
      const AppConfig& config = ref.watch(appConfigProvider);
      return std::make_shared<IfoodStatusService>(
          config.syncConfig.apiBaseUrl,
          std::make_shared<SoupHttpClient>(ref.watch(schedulerProvider)));
    }};

const ProviderFamily<FutureProvider<std::optional<IfoodStatus>>, std::string> ifoodStatusProvider{
    "ifoodStatusProvider", &loadIfoodStatus, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
