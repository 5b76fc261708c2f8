#include "tools/standin-server/order_workflow_calls.h"

#include <boost/json.hpp>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

std::shared_ptr<OrderWorkflowCalls> OrderWorkflowCalls::install(StandinServer& server) {
  auto state = std::make_shared<OrderWorkflowCalls>();
  server.handleRpc("next-control", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string storeId = jsonText(call.frame, "storeId");
    if (storeId.empty()) {
      return RpcReply::error("invalid_params", "storeId é obrigatório");
    }
    auto [it, inserted] = state->next_.try_emplace(storeId, 1);
    const std::int64_t control = it->second++;
    return RpcReply::result(boost::json::object{{"control", std::to_string(control)}});
  });
  server.handleRpc("pin-verify", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string role = jsonText(call.frame, "role");
    auto pin = state->pins_.find(role);
    if (pin == state->pins_.end()) {
      return RpcReply::result(boost::json::object{{"required", false}});
    }
    int& wrong = state->wrong_[role];
    if (wrong >= kMaxWrongPins) {
      return RpcReply::error("pin_locked", "PIN bloqueado");
    }
    const bool valid = jsonText(call.frame, "pin") == pin->second;
    wrong = valid ? 0 : wrong + 1;
    return RpcReply::result(boost::json::object{{"required", true}, {"valid", valid}});
  });
  return state;
}

}  // namespace pdv::standin
