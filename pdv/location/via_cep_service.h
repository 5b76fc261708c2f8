#pragma once
// Postal-code (CEP) lookup on the public ViaCEP service: street,
// neighbourhood, city and state of a Brazilian postal code.

#include <boost/json/value.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/net/http_client.h"

namespace pdv {

struct ViaCepResult {
  std::string street;    // "logradouro"
  std::string district;  // "bairro"
  std::string city;      // "localidade"
  std::string state;     // "uf"

  bool operator==(const ViaCepResult&) const = default;

  // Nothing when the reply says the code does not exist ("erro": true, the
  // JSON boolean only). A reply that is not an object, or a key holding
  // something other than a text or null, throws JsonFormatError.
  static std::optional<ViaCepResult> fromReply(const boost::json::value& reply);
  boost::json::object toJson() const;
};

class ViaCepService {
 public:
  static constexpr const char* kDefaultBaseUrl = "https://viacep.com.br";
  static constexpr std::chrono::seconds kTimeout{3};

  ViaCepService(std::shared_ptr<HttpClient> http, std::string baseUrl);

  // The code as typed, mask characters allowed. Nothing when it does not
  // hold exactly eight digits (no request then), when the service answers
  // anything but 200 with a usable body, or on any failure (logged as a
  // warning with the failure's kind). Never fails.
  Task<std::optional<ViaCepResult>> lookup(std::string cep) const;

  // "/ws/<8 digits>/json/", or nothing when the code has not 8 digits.
  static std::optional<std::string> pathFor(std::string_view cep);

 private:
  static Task<std::optional<ViaCepResult>> run(std::shared_ptr<HttpClient> http, std::string url);

  std::shared_ptr<HttpClient> http_;
  std::string baseUrl_;
};

inline constexpr const char* kViaCepLoggerName = "ViaCepService";

// The service's address without a trailing slash; tests point it at a
// loopback server.
inline const Provider<std::string> viaCepBaseUrlProvider{
    "viaCepBaseUrlProvider", [](Ref&) { return std::string(ViaCepService::kDefaultBaseUrl); }};

extern const Provider<std::shared_ptr<ViaCepService>> viaCepServiceProvider;

}  // namespace pdv
