#pragma once
// The first thing missing from an order before it is saved, moved or
// finished. Callers choose requirePaid: the editor's save requires payment
// only for delivery orders and allows overpayment; finishing requires
// payment; moving to delivery requires it, moving to ready does not.

#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

class OrderValidation {
 public:
  // The first issue's Portuguese message, or nothing when complete.
  static std::optional<std::string> firstIssue(const OrderModel& order, bool requirePaid,
                                               bool allowOverpayment = false);
  // False after showing the first issue as a warning toast.
  static bool validate(ProviderContainer& container, const OrderModel& order, bool requirePaid,
                       bool allowOverpayment = false);
};

}  // namespace pdv
