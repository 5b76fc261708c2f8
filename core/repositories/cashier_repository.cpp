/*
 * Opens and closes cash-register sessions through the sync queue and finds them again by store,
 * user and age. The public open and close calls start static coroutines that hold a shared_ptr to
 * the repository, wait for the queue, write the store and then notify. A session counts as open
 * while closeDate is empty, and both the lookups and the close check rest on that field.
 */
#include "core/repositories/cashier_repository.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/validation_exception.h"
#include "core/sync/server_clock.h"

namespace pdv {

CashierRepository::CashierRepository(EntityStore<CashierModel>& store,
                                     std::shared_ptr<SyncQueueService> queue,
                                     DataChangeNotifier& notifier)
    : BaseRepository(store, "CashierRepository"), queue_(std::move(queue)), notifier_(notifier) {}

Task<std::shared_ptr<CashierModel>> CashierRepository::openCashier(
    std::int64_t openAmountCents, std::string storeId, std::string tenantId, std::string userId,
    std::optional<std::string> userName) {
  // One clock reading fills all three stamps, so a new session has equal open, created and updated
  // times.
  const UtcTime now = ServerClock::now();
  CashierModel cashier;
  cashier.id = uuidV4();
  cashier.tenantId = std::move(tenantId);
  cashier.storeId = std::move(storeId);
  cashier.userId = std::move(userId);
  cashier.userName = std::move(userName);
  cashier.openAmountCents = openAmountCents;
  cashier.openDate = now;
  cashier.createdAt = now;
  cashier.updatedAt = now;
  return runOpen(shared_from_this(), std::move(cashier));
}

// The exception is kept as a pointer so that the SAVE_FAILED error thrown after the handler can
// carry it as its cause. The store is not touched until the wait has succeeded.
Task<std::shared_ptr<CashierModel>> CashierRepository::runOpen(Self self, CashierModel cashier) {
  std::exception_ptr failure;
  try {
    Task<std::string> queued = self->queue_->enqueue(cashier.toJson(), ResourceType::cashiers);
    co_await queued;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    throw DatabaseException::saveFailed("Cashier", failure);
  }
  auto stored = self->store_.upsert(std::move(cashier));
  self->notifier_.notify(ResourceType::cashiers);
  co_return stored;
}

Task<std::shared_ptr<CashierModel>> CashierRepository::closeCashier(std::string cashierId,
                                                                    std::int64_t closeAmountCents) {
  return runClose(shared_from_this(), std::move(cashierId), closeAmountCents);
}

Task<std::shared_ptr<CashierModel>> CashierRepository::runClose(Self self, std::string cashierId,
                                                                std::int64_t closeAmountCents) {
  const Ptr stored = self->store_.getById(cashierId);
  if (!stored) {
    throw DatabaseException::notFound("Cashier", cashierId);
  }
  if (stored->closeDate) {
    throw ValidationException::alreadyClosed();
  }
  // The changes go into a copy, because the record in the store must still read as open if the
  // queue refuses.
  CashierModel closed = *stored;
  closed.closeDate = ServerClock::now();
  closed.closeAmountCents = closeAmountCents;
  closed.updatedAt = ServerClock::now();
  std::exception_ptr failure;
  try {
    Task<std::string> queued = self->queue_->enqueue(closed.toJson(), ResourceType::cashiers);
    // The AppException handler has to stand before the catch-all, otherwise the queue's own errors
    // would be wrapped as SAVE_FAILED too.
    co_await queued;
  } catch (const AppException&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    throw DatabaseException::saveFailed("Cashier", failure);
  }
  // The held record changes in place, as the register's holders expect.
  *stored = std::move(closed);
  self->store_.upsert(stored);
  self->notifier_.notify(ResourceType::cashiers);
  co_return stored;
}

// Picks the open session with the latest openDate on one side of the 24-hour limit; on equal dates
// the first one found stays. With now at Tuesday 10:00, a session opened Monday 09:59 is stale,
// while one opened Monday 10:00 sharp is still current. Returns null when that side has none.
CashierRepository::Ptr CashierRepository::latestOpen(std::string_view storeId,
                                                     std::string_view userId, bool stale) const {
  const UtcTime limit = ServerClock::now() - kStaleAfter;
  Ptr best;
  for (const Ptr& cashier : store_.where([&](const CashierModel& c) {
         return c.storeId == storeId && c.userId == userId && !c.closeDate;
       })) {
    if ((cashier->openDate < limit) != stale) {
      continue;
    }
    if (!best || best->openDate < cashier->openDate) {
      best = cashier;
    }
  }
  return best;
}

CashierRepository::Ptr CashierRepository::getOpenCashierForUser(std::string_view storeId,
                                                                std::string_view userId) const {
  return latestOpen(storeId, userId, false);
}

CashierRepository::Ptr CashierRepository::getStaleOpenCashierForUser(
    std::string_view storeId, std::string_view userId) const {
  return latestOpen(storeId, userId, true);
}

// Pages the store's closed sessions, last closed first. With 45 of them, offset 30 yields the
// remaining 15 and offset 45 an empty list. The sort may dereference closeDate because the filter
// lets through only sessions that have one.
std::vector<CashierRepository::Ptr> CashierRepository::getClosedCashiers(std::string_view storeId,
                                                                         std::size_t offset) const {
  auto closed = store_.where(
      [&](const CashierModel& c) { return c.storeId == storeId && c.closeDate.has_value(); });
  std::stable_sort(closed.begin(), closed.end(),
                   [](const Ptr& a, const Ptr& b) { return *b->closeDate < *a->closeDate; });
  if (offset >= closed.size()) {
    return {};
  }
  const std::size_t last = std::min(closed.size(), offset + kClosedPageSize);
  return {closed.begin() + static_cast<std::ptrdiff_t>(offset),
          closed.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace pdv
