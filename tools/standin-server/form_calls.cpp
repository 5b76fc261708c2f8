#include "tools/standin-server/form_calls.h"

#include <algorithm>
#include <boost/json.hpp>
#include <string_view>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

std::shared_ptr<FormCalls> FormCalls::install(StandinServer& server) {
  auto state = std::make_shared<FormCalls>();
  server.handleRpc("geocode-address", [state](const RpcCall& call) -> std::optional<RpcReply> {
    if (state->geocodeFailure_) {
      return RpcReply::error(*state->geocodeFailure_, "Falha ao localizar o endereço");
    }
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
        if (auto failure = state->reasonFailures_.find(orderId);
            failure != state->reasonFailures_.end()) {
          return RpcReply::error(failure->second.first, failure->second.second);
        }
        if (auto it = state->reasons_.find(orderId); it != state->reasons_.end()) {
          return RpcReply::result(it->second);
        }
        return RpcReply::result(boost::json::object{{"reasons", boost::json::array{}}});
      });
  // A code no table entry holds is answered as the public service answers
  // it: an eight-digit code it does not know with 200 and {"erro": true},
  // anything else in the code's place with 400.
  const std::string codes = std::string(kPostalCodePrefix) + "/ws/";
  server.handleRestBelow("GET", codes, [codes](const RestRequest& request) {
    constexpr std::string_view kTail = "/json/";
    const std::string_view code = std::string_view(request.path).substr(codes.size());
    const bool eightDigits =
        code.ends_with(kTail) && code.size() == 8 + kTail.size() &&
        std::all_of(code.begin(), code.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
    if (!eightDigits) {
      return RestResponse::json(boost::json::object{}, 400);
    }
    return RestResponse::json(boost::json::object{{"erro", true}}, 200);
  });
  return state;
}

std::string FormCalls::postalCodeBaseUrl(const StandinServer& server) {
  return server.baseUrl() + kPostalCodePrefix;
}

void FormCalls::servePostalCode(StandinServer& server, const std::string& cep,
                                boost::json::value body, unsigned status,
                                std::chrono::milliseconds delay) {
  server.handleRest("GET", std::string(kPostalCodePrefix) + "/ws/" + cep + "/json/",
                    [body = std::move(body), status, delay](const RestRequest&) {
                      return RestResponse::json(body, status).after(delay);
                    });
}

}  // namespace pdv::standin
