#include "tools/standin-server/marketplace_calls.h"

#include <boost/json.hpp>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

std::shared_ptr<MarketplaceCalls> MarketplaceCalls::install(StandinServer& server) {
  auto state = std::make_shared<MarketplaceCalls>();
  server.handleRpc("food99-verify-delivery-code",
                   [state](const RpcCall& call) -> std::optional<RpcReply> {
                     const std::string orderId = jsonText(call.frame, "orderId");
                     const std::string code = jsonText(call.frame, "code");
                     if (orderId.empty() || code.empty()) {
                       return RpcReply::error("invalid_params", "orderId e code são obrigatórios");
                     }
                     auto expected = state->codes_.find(orderId);
                     if (expected == state->codes_.end()) {
                       return RpcReply::error("food99_errno_10002", "Pedido não encontrado na 99");
                     }
                     if (state->completed_.contains(orderId)) {
                       return RpcReply::error("food99_already_completed", "Pedido já concluído");
                     }
                     if (code != expected->second) {
                       return RpcReply::error("food99_errno_12040", "Código incorreto");
                     }
                     state->completed_.insert(orderId);
                     return RpcReply::result(boost::json::object{{"completed", true}});
                   });
  server.handleRpc("food99-cancel-apply", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string orderId = jsonText(call.frame, "orderId");
    const boost::json::value* agree = call.frame.if_contains("agree");
    if (orderId.empty() || agree == nullptr || !agree->is_bool()) {
      return RpcReply::error("invalid_params", "orderId e agree são obrigatórios");
    }
    if (state->answers_.contains(orderId)) {
      return RpcReply::error("already_answered", "Pedido de cancelamento já respondido");
    }
    state->answers_.emplace(orderId, agree->as_bool());
    return RpcReply::result();
  });
  return state;
}

}  // namespace pdv::standin
