#pragma once
// Cancels an order, with its NFC-e first when asked: a finished order is
// reversed on the cash register, a marketplace order goes to canceling
// through the server, any other order is cancelled here and queued.

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/ifood/ifood_cancellation_reason.h"
#include "core/models/order/order_model.h"
#include "core/repositories/order_repository.h"
#include "pdv/workflow/cancellation_scope_resolver.h"
#include "pdv/workflow/ifood_order_service.h"
#include "pdv/workflow/ports/fiscal_port.h"

namespace spdlog {
class logger;
}

namespace pdv {

class OrderCancellationService {
 public:
  OrderCancellationService(std::shared_ptr<OrderRepository> orders,
                           std::shared_ptr<IFoodOrderService> marketplace,
                           std::shared_ptr<FiscalPort> fiscal);

  // The order as cancelled (or as handed to the marketplace). The observation
  // is `other` trimmed, or the reason's description when that is blank.
  // FiscalCancellationException when the NFC-e was not cancelled (the order
  // is then untouched); repository and queue failures reach the caller, and
  // the stored order and the order passed in stay as they were.
  Task<OrderModel> cancel(std::optional<std::string> cashierId, std::optional<std::string> other,
                          const OrderModel& order, IfoodCancellationReason reason,
                          CancellationScope scope, std::string userId, std::string userName);

 private:
  static Task<OrderModel> run(std::shared_ptr<OrderRepository> orders,
                              std::shared_ptr<IFoodOrderService> marketplace,
                              std::shared_ptr<FiscalPort> fiscal,
                              std::shared_ptr<spdlog::logger> logger,
                              std::optional<std::string> cashierId, std::string observation,
                              OrderModel order, IfoodCancellationReason reason,
                              CancellationScope scope, std::string userId, std::string userName);
  static Task<void> cancelNfce(std::shared_ptr<FiscalPort> fiscal,
                               std::shared_ptr<spdlog::logger> logger, OrderModel order,
                               std::string observation);

  std::shared_ptr<OrderRepository> orders_;
  std::shared_ptr<IFoodOrderService> marketplace_;
  std::shared_ptr<FiscalPort> fiscal_;
  std::shared_ptr<spdlog::logger> logger_;
};

inline constexpr const char* kOrderCancellationLoggerName = "OrderCancellationService";

// The observation a cancellation records: the operator's text without
// surrounding blanks, or the reason's description when that leaves nothing.
std::string cancellationObservation(const std::optional<std::string>& other,
                                    const IfoodCancellationReason& reason);

// A locally cancelled copy of the order: status and every line with a
// status "canceled", plus the history entry (no user).
OrderModel locallyCancelledOrder(const OrderModel& order, const std::string& observation,
                                 const std::string& cancelCodeId, UtcTime now);

// Rebuilt when the repository, the marketplace service or the fiscal side
// changes.
extern const Provider<std::shared_ptr<OrderCancellationService>> orderCancellationServiceProvider;

}  // namespace pdv
