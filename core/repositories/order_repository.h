#pragma once
// Orders and the cash movements written with them. A write puts the change
// on the outgoing queue first and commits it to the stores only when the
// queue took every item; when the queue refuses, the items this call queued
// are withdrawn and the stores stay as they were.

#include <date/tz.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/async/task.h"
#include "core/data/data_change_notifier.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/order/order_model.h"
#include "core/repositories/base_repository.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

class OrderRepository : public BaseRepository<OrderModel>,
                        public std::enable_shared_from_this<OrderRepository> {
 public:
  static constexpr std::size_t kCompletedPageSize = 50;

  OrderRepository(EntityStore<OrderModel>& store, EntityStore<CashierMovementModel>& movementStore,
                  std::shared_ptr<SyncQueueService> queue, DataChangeNotifier& notifier);

  // Writes keep the repository alive until they finish, so it must be
  // owned by a shared_ptr.

  // New, edited, accepted, moved or rejected orders. Returns the order with
  // its new updatedAt; the store keeps its own copy.
  // OrderWireValidationException for a payment without its method;
  // DatabaseException SAVE_FAILED (cause: the queue's error) when the queue
  // refuses. Either way nothing stays queued and the stores are unchanged.
  Task<OrderModel> saveOrder(OrderModel order);

  // The order as finished, with the cash movements of its payments queued
  // behind it (none without a cashier, without payments, or when the order
  // still has sale movements that were not reversed).
  Task<OrderModel> saveFinishedOrder(std::optional<std::string> cashierId, OrderModel order,
                                     std::string userId, std::string userName);

  // Cancels a stored order and reverses its movements that are not yet
  // reversed. Null when no order has that id.
  Task<std::shared_ptr<OrderModel>> cancelFinishedOrder(std::optional<std::string> cashierId,
                                                        std::string orderId,
                                                        std::optional<std::string> cancelCodeId,
                                                        std::string observation, std::string userId,
                                                        std::string userName);

  // Keeps a dispute status answered on this terminal when a pull does not
  // carry it yet.
  void saveAllFromSyncWithUpsert(const std::vector<Ptr>& orders) override;

  // Queries: new lists in store order; the elements are the stored orders.
  std::vector<Ptr> getByStore(std::string_view storeId) const;
  std::vector<Ptr> getByStatus(std::string_view storeId,
                               const std::vector<std::string>& statuses) const;
  std::unordered_map<std::string, Ptr> getByIds(const std::unordered_set<std::string>& ids) const;
  std::size_t countInProgress(std::string_view storeId) const;
  std::size_t countDeliveredNotFinished(std::string_view storeId) const;
  // Orders created today, or scheduled for today, in `zone`'s calendar.
  std::vector<Ptr> getTodayOrdersByTenant(std::string_view tenantId, UtcTime now,
                                          const date::time_zone& zone) const;
  // One page of closed orders updated in [start, end), newest first.
  std::vector<Ptr> getCompletedInRange(UtcTime end, std::size_t offset, std::string_view query,
                                       UtcTime start, std::string_view storeId) const;

  // The movements of the order that no later reversal of the same payment,
  // kind and amount cancels out, in store order. Reversals themselves are
  // never in the list.
  std::vector<std::shared_ptr<CashierMovementModel>> unreversedMovements(
      std::string_view orderId) const;

 private:
  using Self = std::shared_ptr<OrderRepository>;
  static Task<OrderModel> runSaveOrder(Self self, OrderModel order);
  static Task<OrderModel> runSaveFinishedOrder(Self self, std::optional<std::string> cashierId,
                                               OrderModel order, std::string userId,
                                               std::string userName);
  static Task<std::shared_ptr<OrderModel>> runCancel(Self self,
                                                     std::optional<std::string> cashierId,
                                                     std::string orderId,
                                                     std::optional<std::string> cancelCodeId,
                                                     std::string observation, std::string userId,
                                                     std::string userName);
  std::vector<CashierMovementModel> createCashierMovements(
      const std::optional<std::string>& cashierId, const OrderModel& order,
      const std::string& userId, const std::string& userName) const;
  static Task<void> enqueueSyncItems(std::shared_ptr<SyncQueueService> queue,
                                     std::shared_ptr<spdlog::logger> logger,
                                     boost::json::object wireOrder,
                                     std::vector<boost::json::object> movements);
  void commit(const OrderModel& order, const std::vector<CashierMovementModel>& movements);

  EntityStore<CashierMovementModel>& movementStore_;
  std::shared_ptr<SyncQueueService> queue_;
  DataChangeNotifier& notifier_;
};

}  // namespace pdv
