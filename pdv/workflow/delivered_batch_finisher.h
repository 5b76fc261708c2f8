#pragma once
// Finishing every delivered order at once when the couriers are back: the
// complete and paid ones are finished and booked on the operator's cash
// register, the others are reported, and the NFC-e emission follows for the
// orders the operator chose.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/ports/toast_port.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

// The summary toast of a batch: its kind ("success" or "warning") and text.
struct DeliveredBatchSummary {
  std::string kind;
  std::string text;

  friend bool operator==(const DeliveredBatchSummary&, const DeliveredBatchSummary&) = default;
};

struct DeliveredBatchFinisher {
  // How many orders were finished: 0 when the operator cancelled, nothing
  // was ready, no cash register could be had, or the screen went away
  // before the finishing began. `orders` are the board's copies; each is
  // read again from the order store.
  static Task<int> finishDeliveredBatch(UiContextRef context, ProviderContainer& container,
                                        std::vector<OrderModel> orders, OpenCashier openCashier);

  static DeliveredBatchSummary summary(int finished, const std::vector<std::string>& attention);
  static void report(ToastPort& toasts, int finished, const std::vector<std::string>& attention);
};

}  // namespace pdv
