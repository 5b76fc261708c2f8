/*
 * Relays two answers about a 99Food order to the server, each as one named remote call through the
 * shared sync client. Both methods write a log line, pack their arguments into a JSON object and
 * return the client's task directly, so the caller sees the server's result without any
 * translation.
 */
#include "pdv/workflow/food99_order_service.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"
#include "pdv/workflow/ifood_dispute_service.h"

namespace pdv {

Food99OrderService::Food99OrderService(std::shared_ptr<SyncClient> client)
    : client_(std::move(client)), logger_(createLogger(kFood99OrderServiceLoggerName)) {}

Task<RpcResult> Food99OrderService::answerCancelApply(bool agree, std::string orderId) {
  logger_->info("99Food cancel apply answer: {} agree={}", orderId, agree);
  // Agreement and refusal use the same call and differ only in this flag.
  boost::json::object params{{"orderId", orderId}, {"agree", agree}};
  return client_->sendRpcRequest("food99-cancel-apply", std::move(params), kMarketplaceCallTimeout);
}

Task<RpcResult> Food99OrderService::verifyDeliveryCode(std::string code, std::string orderId) {
  logger_->info("99Food verify delivery code: {}", orderId);
  // The code enters the parameters only; the log line above names just the order.
  boost::json::object params{{"orderId", orderId}, {"code", std::move(code)}};
  return client_->sendRpcRequest("food99-verify-delivery-code", std::move(params),
                                 kMarketplaceCallTimeout);
}

// The service watches the sync client, so it does not go on using a replaced one.
const Provider<std::shared_ptr<Food99OrderService>> food99OrderServiceProvider{
    "food99OrderServiceProvider",
    [](Ref& ref) { return std::make_shared<Food99OrderService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
