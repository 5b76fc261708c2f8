// The reading of a postal-code reply, apart from the request: the fuzz
// build reads replies without the HTTP client.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "core/models/json/json_format_error.h"
#include "pdv/location/via_cep_service.h"

namespace pdv {

namespace {

std::string viaCepText(const boost::json::object& reply, std::string_view key) {
  const auto* value = reply.if_contains(key);
  if (value == nullptr || value->is_null()) {
    return {};
  }
  if (!value->is_string()) {
    throw JsonFormatError("ViaCepResult: \"" + std::string(key) + "\" is not a text");
  }
  return std::string(value->get_string());
}

}  // namespace

std::optional<ViaCepResult> ViaCepResult::fromReply(const boost::json::value& reply) {
  if (!reply.is_object()) {
    throw JsonFormatError("ViaCepResult: expected a JSON object");
  }
  const auto& object = reply.get_object();
  if (const auto* error = object.if_contains("erro");
      error && error->is_bool() && error->get_bool()) {
    return std::nullopt;
  }
  return ViaCepResult{viaCepText(object, "logradouro"), viaCepText(object, "bairro"),
                      viaCepText(object, "localidade"), viaCepText(object, "uf")};
}

boost::json::object ViaCepResult::toJson() const {
  return {{"street", street}, {"district", district}, {"city", city}, {"state", state}};
}

}  // namespace pdv
