/*
 * Registers the marketplace calls and answers them from one state object held in memory. The
 * handlers capture it and install returns it, so a delivery code or evidence folder set on it
 * afterwards counts from the next call, and the answers taken so far can be read back. The
 * answering calls check their parameters before they store anything, so a call refused for a
 * missing field can be sent again.
 */
#include "tools/standin-server/marketplace_calls.h"

#include <boost/json.hpp>

#include <fstream>
#include <iterator>

#include "base/encoding/base64.h"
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
                     // Checked before the code, so a completed order gets this error whether the
                     // code sent is right or wrong.
                     if (state->completed_.contains(orderId)) {
                       return RpcReply::error("food99_already_completed", "Pedido já concluído");
                     }
                     // A wrong code changes nothing, and the order can still be completed with the
                     // right one.
                     if (code != expected->second) {
                       return RpcReply::error("food99_errno_12040", "Código incorreto");
                     }
                     state->completed_.insert(orderId);
                     return RpcReply::result(boost::json::object{{"completed", true}});
                   });
  server.handleRpc("food99-cancel-apply", [state](const RpcCall& call) -> std::optional<RpcReply> {
    const std::string orderId = jsonText(call.frame, "orderId");
    const boost::json::value* agree = call.frame.if_contains("agree");
    // The type is tested and not the value: false is a proper answer, while the string "true" is
    // refused.
    if (orderId.empty() || agree == nullptr || !agree->is_bool()) {
      return RpcReply::error("invalid_params", "orderId e agree são obrigatórios");
    }
    // The first answer stands. A second one is refused even when it agrees with the first.
    if (state->answers_.contains(orderId)) {
      return RpcReply::error("already_answered", "Pedido de cancelamento já respondido");
    }
    state->answers_.emplace(orderId, agree->as_bool());
    return RpcReply::result();
  });
  for (const char* action : {"ifood-dispute-accept", "ifood-dispute-reject",
                             "ifood-dispute-alternative"}) {
    // Each handler keeps its own copy of the action's name, to store beside the dispute's
    // parameters.
    const std::string name = action;
    server.handleRpc(name, [state, name](const RpcCall& call) -> std::optional<RpcReply> {
      const std::string disputeId = jsonText(call.frame, "disputeId");
      if (disputeId.empty()) {
        return RpcReply::error("invalid_params", "disputeId é obrigatório");
      }
      // The three actions share this map, so a dispute that was accepted can no longer be rejected
      // or given an alternative.
      if (state->disputes_.contains(disputeId)) {
        return RpcReply::error("ifood_dispute_closed", "Disputa já respondida");
      }
      // The frame is copied because the call is const. With the three envelope fields removed,
      // what remains, disputeId included, is kept as the parameters.
      boost::json::object params = call.frame;
      params.erase("action");
      params.erase("eventId");
      params.erase("type");
      state->disputes_.emplace(disputeId, std::make_pair(name, std::move(params)));
      return RpcReply::result();
    });
  }
  server.handleRpc("ifood-dispute-images", [state](const RpcCall& call) -> std::optional<RpcReply> {
    // Counts calls with bad parameters too, and counts once per call however many URLs it lists.
    ++state->evidenceCalls_;
    const boost::json::value* urls = call.frame.if_contains("urls");
    if (urls == nullptr || !urls->is_array()) {
      return RpcReply::error("invalid_params", "urls é obrigatório");
    }
    // Gets one entry per URL in the order asked, so a picture that is not found marks its own
    // entry and the rest still arrive.
    boost::json::array images;
    for (const boost::json::value& url : urls->as_array()) {
      const std::string text = url.is_string() ? std::string(url.as_string()) : std::string();
      // "a/b/photo.png" gives "photo.png". Without a slash, npos + 1 wraps to 0 and the whole text
      // is the name; a trailing slash leaves it empty, which ends in "not_found".
      const std::string name = text.substr(text.find_last_of('/') + 1);
      boost::json::object image{{"url", text}};
      const std::filesystem::path file = state->evidence_ / name;
      std::ifstream in(file, std::ios::binary);
      // Tested before the file, so no such picture has to exist in the folder.
      if (name.find("corrupt") != std::string::npos) {
        image["base64"] = "@@não é base64@@";
        image["contentType"] = "image/jpeg";
      } else if (!name.empty() && name.find("..") == std::string::npos && in) {
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        image["base64"] = base64Encode(bytes);
        image["contentType"] = name.ends_with(".png") ? "image/png" : "image/jpeg";
      } else {
        image["error"] = "not_found";
      }
      images.push_back(std::move(image));
    }
    return RpcReply::result(boost::json::object{{"images", std::move(images)}});
  });
  return state;
}

}  // namespace pdv::standin
