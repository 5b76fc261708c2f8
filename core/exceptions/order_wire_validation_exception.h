#pragma once

#include <string>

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
};

}  // namespace pdv
