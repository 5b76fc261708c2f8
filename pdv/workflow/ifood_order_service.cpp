/*
 * Changes a marketplace order's status on a copy, queues that copy for the server, and only then
 * stores it locally and tells listeners. changeStatus checks the request and prepares the copy
 * without waiting; run does the part that suspends. The order inside run must hold: enqueue, save,
 * notify. If enqueue throws, the coroutine ends there, so neither the repository nor the listeners
 * see the change.
 */
#include "pdv/workflow/ifood_order_service.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"

namespace pdv {

IFoodOrderService::IFoodOrderService(std::shared_ptr<OrderRepository> orders,
                                     std::shared_ptr<SyncQueueService> queue,
                                     std::shared_ptr<DataChangeNotifier> notifier)
    : orders_(std::move(orders)),
      queue_(std::move(queue)),
      notifier_(std::move(notifier)),
      logger_(createLogger(kIFoodOrderServiceLoggerName)) {}

Task<OrderModel> IFoodOrderService::changeStatus(OrderStatusValue status,
                                                 std::optional<std::string> observation,
                                                 const OrderModel& order,
                                                 std::optional<std::string> cancelCodeId) {
  // This only warns: an order from another channel takes the same path as a marketplace one.
  if (!order.isIfoodChannel() && !order.isFood99Channel()) {
    logger_->warn("changeStatus called on non-marketplace order {} (channel={}); proceeding anyway",
                  order.id, order.saleschannel);
  }
  // An empty code counts as missing. The error is carried by the returned task, so a caller meets
  // it when awaiting and not at the call itself.
  if (status == OrderStatusValue::canceling && (!cancelCodeId || cancelCodeId->empty())) {
    return failed<OrderModel>(std::make_exception_ptr(std::invalid_argument(
        "cancelCodeId is required when moving a marketplace order to canceling")));
  }
  // The caller's object may be the stored record itself: change a copy so
  // that nothing local moves before the queue has the change.
  OrderModel changed = order.copy();
  // One reading of the server clock serves both the history entry and updatedAt, so the two agree
  // exactly.
  const UtcTime now = ServerClock::now();
  changed.statusCurrent = std::string(status.wire());
  StatusHistory entry = StatusHistoryFactory::create(changed.statusCurrent, now);
  entry.observation = std::move(observation);
  // Copied, not moved, because the code is passed on to run below for its log line.
  entry.code = cancelCodeId;
  // The history is optional, and push_back needs a list to exist first.
  if (!changed.statusHistory) {
    changed.statusHistory.emplace();
  }
  changed.statusHistory->push_back(std::move(entry));
  changed.updatedAt = now;
  std::string wireStatus = changed.statusCurrent;
  return run(orders_, queue_, notifier_, logger_, std::move(changed), std::move(wireStatus),
             std::move(cancelCodeId));
}

// Static, with each argument taken by value: the coroutine owns what it uses across the suspension
// and does not depend on the service object staying alive.
Task<OrderModel> IFoodOrderService::run(std::shared_ptr<OrderRepository> orders,
                                        std::shared_ptr<SyncQueueService> queue,
                                        std::shared_ptr<DataChangeNotifier> notifier,
                                        std::shared_ptr<spdlog::logger> logger, OrderModel changed,
                                        std::string wireStatus,
                                        std::optional<std::string> cancelCodeId) {
  if (cancelCodeId && !cancelCodeId->empty()) {
    logger->info("Marketplace order {} ({}) → {} cancelCodeId={}", changed.control, changed.id,
                 wireStatus, *cancelCodeId);
  } else {
    logger->info("Marketplace order {} ({}) → {}", changed.control, changed.id, wireStatus);
  }
  boost::json::object wire = changed.toWireJson();
  Task<std::string> queued = queue->enqueue(std::move(wire), ResourceType::orders);
  co_await queued;
  // The store keeps its own copy, so later edits of the returned order
  // never reach it.
  orders->saveAllFromSyncWithUpsert({std::make_shared<OrderModel>(changed.copy())});
  // Comes after the save, so a listener that reloads in response finds the new status in the
  // repository.
  notifier->notify(ResourceType::orders);
  co_return changed;
}

const Provider<std::shared_ptr<IFoodOrderService>> ifoodOrderServiceProvider{
    "ifoodOrderServiceProvider", [](Ref& ref) {
      // A change started on a replaced service still finishes, since run holds its own pointers to
      // the repository, queue and notifier.
      return std::make_shared<IFoodOrderService>(ref.watch(orderRepositoryProvider),
                                                 ref.watch(syncQueueServiceProvider),
                                                 ref.watch(dataChangeNotifierProvider));
    }};

}  // namespace pdv
