/*
 * Hands out an order's control number, asking the server when the store's configuration and the
 * connection allow it and drawing a random one otherwise. Each refusal along the way ends in the
 * same local draw, and the flag in the result tells the caller which source was used. The random
 * engine is seeded once per service and advances with each draw.
 */
#include "pdv/workflow/control_number_service.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>

#include "core/logging/logger.h"
#include "core/sync/rpc_result.h"

namespace pdv {

ControlNumberService::ControlNumberService(WorkflowConnection connection)
    : connection_(std::move(connection)),
      logger_(createLogger("control_numbers")),
      random_(std::random_device{}()) {}

bool ControlNumberService::usesServerSequence(const std::optional<StoreConfig>& config) {
  // A missing configuration or a missing sequence block counts as switched off.
  return config && config->orderSequence && config->orderSequence->enable;
}

std::string ControlNumberService::mintLocal() {
  // Both bounds are included, so the result always has four digits, from 1000 to 9999.
  std::uniform_int_distribution<int> draw(kLocalMin, kLocalMax);
  return std::to_string(draw(random_));
}

Task<ControlAllocation> ControlNumberService::allocate(std::optional<StoreConfig> config,
                                                       std::string storeId) {
  if (!usesServerSequence(config)) {
    co_return ControlAllocation{mintLocal(), false};
  }
  // Checked before the call, so that an order taken offline does not wait for a reply.
  if (!connection_.isConnected()) {
    logger_->info("Offline: minting a local control for store {}", storeId);
    co_return ControlAllocation{mintLocal(), false};
  }
  boost::json::object params;
  params["storeId"] = storeId;
  // The call is given five seconds, which bounds how long a new order waits for its number.
  Task<RpcResult> call =
      connection_.call("next-control", std::move(params), std::chrono::seconds(5));
  const RpcResult result = co_await std::move(call);
  if (result.success) {
    const boost::json::value* control = result.data.if_contains("control");
    // The number must arrive as non-empty text: "57" is accepted, while the JSON number 57 or ""
    // leads to the local draw.
    if (control != nullptr && control->is_string() && !control->get_string().empty()) {
      co_return ControlAllocation{std::string(control->get_string()), true};
    }
  }
  // A success without a usable number is as unavailable as a failure.
  const std::string code = result.success ? "invalid_reply" : result.code;
  // A successful reply carries no error of its own to log, so a fixed text stands in for the
  // server's message.
  const std::string message = result.success ? "no control in the reply" : result.message;
  logger_->warn("Sequence unavailable for store {} ({}: {}); minting locally", storeId, code,
                message);
  co_return ControlAllocation{mintLocal(), false};
}

const Provider<std::shared_ptr<ControlNumberService>> controlNumberServiceProvider{
    "controlNumberServiceProvider", [](Ref& ref) {
      return std::make_shared<ControlNumberService>(ref.watch(workflowConnectionProvider));
    }};

}  // namespace pdv
