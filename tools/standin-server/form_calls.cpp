/*
 * Scripts the answers the forms receive: tests fill the tables of a shared FormCalls object, and
 * the two remote calls look them up at the time of each call, so a change takes effect on the next
 * one. Postal codes work differently, as each is registered as a fixed route of its own.
 */
#include "tools/standin-server/form_calls.h"

#include <boost/json.hpp>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

std::shared_ptr<FormCalls> FormCalls::install(StandinServer& server) {
  auto state = std::make_shared<FormCalls>();
  server.handleRpc("geocode-address", [state](const RpcCall& call) -> std::optional<RpcReply> {
    // A set failure wins over the table, whose hits stay and answer again once it is lifted.
    if (state->geocodeFailure_) {
      return RpcReply::error(*state->geocodeFailure_, "Falha ao localizar o endereço");
    }
    // The key must be joined exactly as setGeocodeHit joins it.
    const auto it =
        state->hits_.find(jsonText(call.frame, "street") + "|" + jsonText(call.frame, "city"));
    if (it == state->hits_.end()) {
      return RpcReply::result(boost::json::object{});
    }
    return RpcReply::result(it->second);
  });
  server.handleRpc(
      "ifood-cancellation-reasons", [state](const RpcCall& call) -> std::optional<RpcReply> {
        const std::string orderId = jsonText(call.frame, "orderId");
        // Failures are looked up first, so a reply set earlier returns after clearReasonsFailure.
        if (auto failure = state->reasonFailures_.find(orderId);
            failure != state->reasonFailures_.end()) {
          return RpcReply::error(failure->second.first, failure->second.second);
        }
        if (auto it = state->reasons_.find(orderId); it != state->reasons_.end()) {
          return RpcReply::result(it->second);
        }
        return RpcReply::result(boost::json::object{{"reasons", boost::json::array{}}});
      });
  return state;
}

std::string FormCalls::postalCodeBaseUrl(const StandinServer& server) {
  return server.baseUrl() + kPostalCodePrefix;
}

void FormCalls::servePostalCode(StandinServer& server, const std::string& cep,
                                boost::json::value body, unsigned status,
                                std::chrono::milliseconds delay) {
  // The code goes into the path unchanged: "01001000" is served at "/viacep/ws/01001000/json/".
  server.handleRest("GET", std::string(kPostalCodePrefix) + "/ws/" + cep + "/json/",
                    [body = std::move(body), status, delay](const RestRequest&) {
                      return RestResponse::json(body, status).after(delay);
                    });
}

}  // namespace pdv::standin
