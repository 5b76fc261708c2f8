#pragma once

#include <string>

#include "core/exceptions/app_exception.h"
#include "pdv/workflow/ports/fiscal_port.h"

namespace pdv {

// The NFC-e was not cancelled, so the order was left alone. The text is the
// fiscal service's explanation, or a generic one when it gave none.
class FiscalCancellationException : public AppException {
 public:
  explicit FiscalCancellationException(FiscalCancellationResult result)
      : AppException("FiscalCancellationException",
                     result.message && !result.message->empty() ? *result.message
                                                                : "Falha ao cancelar NFC-e",
                     "FISCAL_CANCELLATION_FAILED", nullptr),
        result_(std::move(result)) {}

  const FiscalCancellationResult& result() const noexcept { return result_; }

 private:
  FiscalCancellationResult result_;
};

}  // namespace pdv
