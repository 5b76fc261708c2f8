#pragma once
// Cash-register sessions. Writes are synced: queued first, then stored and
// announced, so a refused queue leaves the store as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "core/data/data_change_notifier.h"
#include "core/models/cashier/cashier_model.h"
#include "core/repositories/base_repository.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

class CashierRepository : public BaseRepository<CashierModel>,
                          public std::enable_shared_from_this<CashierRepository> {
 public:
  static constexpr std::size_t kClosedPageSize = 30;
  static constexpr std::chrono::hours kStaleAfter{24};

  CashierRepository(EntityStore<CashierModel>& store, std::shared_ptr<SyncQueueService> queue,
                    DataChangeNotifier& notifier);

  // Any failure: DatabaseException SAVE_FAILED "Cashier" with the cause.
  Task<std::shared_ptr<CashierModel>> openCashier(std::int64_t openAmountCents, std::string storeId,
                                                  std::string tenantId, std::string userId,
                                                  std::optional<std::string> userName);
  // NOT_FOUND, ALREADY_CLOSED, or the queue's own AppException; anything
  // else as SAVE_FAILED. The register is closed in the store only once the
  // queue took it.
  Task<std::shared_ptr<CashierModel>> closeCashier(std::string cashierId,
                                                   std::int64_t closeAmountCents);

  Ptr getOpenCashierForUser(std::string_view storeId, std::string_view userId) const;
  Ptr getStaleOpenCashierForUser(std::string_view storeId, std::string_view userId) const;
  std::vector<Ptr> getClosedCashiers(std::string_view storeId, std::size_t offset) const;

 private:
  using Self = std::shared_ptr<CashierRepository>;
  static Task<std::shared_ptr<CashierModel>> runOpen(Self self, CashierModel cashier);
  static Task<std::shared_ptr<CashierModel>> runClose(Self self, std::string cashierId,
                                                      std::int64_t closeAmountCents);
  Ptr latestOpen(std::string_view storeId, std::string_view userId, bool stale) const;

  std::shared_ptr<SyncQueueService> queue_;
  DataChangeNotifier& notifier_;
};

}  // namespace pdv
