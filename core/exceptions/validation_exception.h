#pragma once

#include "core/exceptions/app_exception.h"

namespace pdv {

// A request that contradicts the state of a record (closing a cash register
// that is already closed).
class ValidationException : public AppException {
 public:
  static constexpr const char* kAlreadyClosed = "ALREADY_CLOSED";

  static ValidationException alreadyClosed() { return ValidationException(); }

 private:
  ValidationException()
      : AppException("ValidationException", "Caixa já está fechado", kAlreadyClosed, nullptr) {}
};

}  // namespace pdv
