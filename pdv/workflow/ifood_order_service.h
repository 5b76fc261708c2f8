#pragma once
// Status changes of marketplace orders. The terminal never talks to iFood or
// 99Food: it queues the changed order like any other order change and the
// server relays it to the marketplace.

#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/data/data_change_notifier.h"
#include "core/models/order/order_model.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_queue_service.h"

namespace spdlog {
class logger;
}

namespace pdv {

class IFoodOrderService {
 public:
  IFoodOrderService(std::shared_ptr<OrderRepository> orders,
                    std::shared_ptr<SyncQueueService> queue,
                    std::shared_ptr<DataChangeNotifier> notifier);

  // The order with the new status, a history entry (the observation, the
  // code, the server time, no user) and the new updated time. The change is
  // made on a copy: the order passed in and the stored order stay as they
  // were until the queue has taken the change, so a refused queue leaves
  // nothing changed locally. Moving to canceling without a code throws
  // std::invalid_argument before anything changes.
  Task<OrderModel> changeStatus(OrderStatusValue status, std::optional<std::string> observation,
                                const OrderModel& order,
                                std::optional<std::string> cancelCodeId = std::nullopt);

 private:
  static Task<OrderModel> run(std::shared_ptr<OrderRepository> orders,
                              std::shared_ptr<SyncQueueService> queue,
                              std::shared_ptr<DataChangeNotifier> notifier,
                              std::shared_ptr<spdlog::logger> logger, OrderModel changed,
                              std::string wireStatus, std::optional<std::string> cancelCodeId);

  std::shared_ptr<OrderRepository> orders_;
  std::shared_ptr<SyncQueueService> queue_;
  std::shared_ptr<DataChangeNotifier> notifier_;
  std::shared_ptr<spdlog::logger> logger_;
};

inline constexpr const char* kIFoodOrderServiceLoggerName = "IFoodOrderService";

// Rebuilt when the order repository or the queue changes.
extern const Provider<std::shared_ptr<IFoodOrderService>> ifoodOrderServiceProvider;

}  // namespace pdv
