#include "pdv/store_status/store_status_service.h"

#include "core/sync/sync_providers.h"

namespace pdv {

Task<StoreModel> StoreStatusService::setLegStatus(StoreLeg leg, StoreLegPatch patch,
                                                  std::string storeId) {
  // The service may be replaced while the call runs; keep the client.
  std::shared_ptr<SyncClient> client = client_;
  boost::json::object params = setStoreStatusParams(leg, patch, storeId);
  RpcResult result = co_await client->sendRpcRequest(kSetStoreStatusAction, std::move(params),
                                                     std::chrono::seconds(kTimeout));
  std::optional<std::string> code;
  if (!result.code.empty()) {
    code = result.code;
  }
  co_return readSetStoreStatusReply(result.success, result.data, code, result.message);
}

const Provider<std::shared_ptr<StoreStatusService>> storeStatusServiceProvider{
    "storeStatusServiceProvider",
    [](Ref& ref) { return std::make_shared<StoreStatusService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
