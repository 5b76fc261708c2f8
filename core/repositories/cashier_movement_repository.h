#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "core/data/data_change_notifier.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/repositories/base_repository.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

class CashierMovementRepository : public BaseRepository<CashierMovementModel>,
                                  public std::enable_shared_from_this<CashierMovementRepository> {
 public:
  CashierMovementRepository(EntityStore<CashierMovementModel>& store,
                            std::shared_ptr<SyncQueueService> queue, DataChangeNotifier& notifier);

  // Queued first; stored and announced once the queue took it. The queue's
  // errors reach the caller with the store unchanged.
  Task<std::shared_ptr<CashierMovementModel>> create(CashierMovementModel movement);

  // The register's movements, latest created first.
  std::vector<Ptr> getByCashier(std::string_view cashierId,
                                std::optional<std::size_t> offset = std::nullopt,
                                std::optional<std::size_t> limit = std::nullopt) const;

 private:
  static Task<std::shared_ptr<CashierMovementModel>> runCreate(
      std::shared_ptr<CashierMovementRepository> self, CashierMovementModel movement);

  std::shared_ptr<SyncQueueService> queue_;
  DataChangeNotifier& notifier_;
};

}  // namespace pdv
