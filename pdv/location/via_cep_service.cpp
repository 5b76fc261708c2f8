#include "pdv/location/via_cep_service.h"

#include <boost/json.hpp>

#include "core/exceptions/network_exception.h"
#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/net/soup_http_client.h"
#include "core/providers/time_providers.h"
#include "pdv/location/error_type_name.h"

namespace pdv {

namespace {

const char* kindName(NetworkException::Kind kind) {
  switch (kind) {
    case NetworkException::Kind::tlsHandshake:
      return "tlsHandshake";
    case NetworkException::Kind::socket:
      return "socket";
    case NetworkException::Kind::timeout:
      return "timeout";
    case NetworkException::Kind::httpProtocol:
      return "httpProtocol";
  }
  return "unknown";
}

}  // namespace

ViaCepService::ViaCepService(std::shared_ptr<HttpClient> http, std::string baseUrl)
    : http_(std::move(http)), baseUrl_(std::move(baseUrl)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') {
    baseUrl_.pop_back();
  }
}

std::optional<std::string> ViaCepService::pathFor(std::string_view cep) {
  std::string digits;
  for (char c : cep) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    }
  }
  if (digits.size() != 8) {
    return std::nullopt;
  }
  return "/ws/" + digits + "/json/";
}

Task<std::optional<ViaCepResult>> ViaCepService::lookup(std::string cep) const {
  const auto path = pathFor(cep);
  if (!path) {
    return ready(std::optional<ViaCepResult>());
  }
  return run(http_, baseUrl_ + *path);
}

Task<std::optional<ViaCepResult>> ViaCepService::run(std::shared_ptr<HttpClient> http,
                                                     std::string url) {
  try {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.contentType.clear();
    request.timeout = kTimeout;
    HttpResponse response = co_await http->send(std::move(request));
    if (response.status != 200) {
      co_return std::nullopt;
    }
    co_return ViaCepResult::fromReply(parseJsonText(response.body));
  } catch (const NetworkException& e) {
    createLogger(kViaCepLoggerName)
        ->warn("ViaCEP lookup failed: {} ({})", errorTypeName(e), kindName(e.kind()));
  } catch (const std::exception& e) {
    createLogger(kViaCepLoggerName)->warn("ViaCEP lookup failed: {}", errorTypeName(e));
  }
  co_return std::nullopt;
}

const Provider<std::shared_ptr<ViaCepService>> viaCepServiceProvider{
    "viaCepServiceProvider", [](Ref& ref) {
      return std::make_shared<ViaCepService>(
          std::make_shared<SoupHttpClient>(ref.watch(schedulerProvider)),
          ref.watch(viaCepBaseUrlProvider));
    }};

}  // namespace pdv
