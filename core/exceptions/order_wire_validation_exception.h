#pragma once

#include <string>
#include <string_view>

#include "core/exceptions/app_exception.h"

namespace pdv {

// Raised when an order cannot be put into its wire form (a payment without
// its payment method). The order write paths pass it on unchanged so the
// operator sees the real reason instead of a generic storage error.
class OrderWireValidationException : public AppException {
 public:
  static constexpr const char* kCode = "ORDER_WIRE_INVALID";

  explicit OrderWireValidationException(std::string message)
      : AppException("OrderWireValidationException", std::move(message), kCode, nullptr) {}

  // The operator's sentence naming the payment that lacks its method.
  static OrderWireValidationException paymentWithoutMethod(std::string_view paymentName) {
    return OrderWireValidationException(
        "O pagamento \"" + std::string(paymentName) +
        "\" está sem forma de pagamento cadastrada. Remova e lance o pagamento novamente antes "
        "de enviar o pedido.");
  }
};

}  // namespace pdv
