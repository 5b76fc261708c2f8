/*
 * Builds the error that courier calls fail with, keeping status, code and message as fields and
 * one joined text for the runtime_error base.
 */
#include "pdv/couriers/courier_app_exception.h"

namespace pdv {

namespace {

// A missing code prints as the word null, as in "CourierAppException(500, null, text)".
std::string courierErrorText(int status, const std::optional<std::string>& code,
                             const std::string& message) {
  return "CourierAppException(" + std::to_string(status) + ", " + code.value_or("null") + ", " +
         message + ")";
}

}  // namespace

// The base is initialized before the members, so the text is built before code and message are
// moved away.
CourierAppException::CourierAppException(int status, std::optional<std::string> code,
                                         std::string message)
    : std::runtime_error(courierErrorText(status, code, message)),
      status_(status),
      code_(std::move(code)),
      message_(std::move(message)) {}

std::string CourierAppException::toString() const {
  return what();
}

CourierAppException CourierAppException::timedOut() {
  return CourierAppException(0, "network", "Tempo esgotado");
}

CourierAppException CourierAppException::offline() {
  return CourierAppException(0, "network", "Sem conexão");
}

CourierAppException CourierAppException::badResponse(int status) {
  return CourierAppException(status, "bad_response", "Resposta inesperada do servidor");
}

}  // namespace pdv
