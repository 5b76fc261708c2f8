#include "pdv/location/freight_quote_service.h"

#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"
#include "pdv/location/error_type_name.h"
#include "pdv/location/location_calls.h"

namespace pdv {

Task<FreightQuoteOutcome> FreightQuoteService::quote(std::string freightId, double lat,
                                                     double lng) {
  // The service may be replaced while the call runs; keep the client.
  std::shared_ptr<SyncClient> client = client_;
  try {
    boost::json::object params = freightQuoteParams(freightId, lat, lng);
    RpcResult result = co_await client->sendRpcRequest(kFreightQuoteAction, std::move(params),
                                                       kLocationCallTimeout);
    co_return readFreightQuoteReply(result.success, result.data);
  } catch (const std::exception& e) {
    createLogger(kFreightQuoteLoggerName)->warn("Freight quote failed: {}", errorTypeName(e));
  }
  co_return FreightQuoteFailed{};
}

const Provider<std::shared_ptr<FreightQuoteService>> freightQuoteServiceProvider{
    "freightQuoteServiceProvider",
    [](Ref& ref) { return std::make_shared<FreightQuoteService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
