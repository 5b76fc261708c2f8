/*
 * Sends a movement through the sync queue before the local store, and pages a register's movements
 * out of that store. The runCreate coroutine waits for the queue, upserts the record and then
 * notifies, while getByCashier only reads.
 */
#include "core/repositories/cashier_movement_repository.h"

#include <algorithm>

namespace pdv {

CashierMovementRepository::CashierMovementRepository(EntityStore<CashierMovementModel>& store,
                                                     std::shared_ptr<SyncQueueService> queue,
                                                     DataChangeNotifier& notifier)
    : BaseRepository(store, "CashierMovementRepository"),
      queue_(std::move(queue)),
      notifier_(notifier) {}

Task<std::shared_ptr<CashierMovementModel>> CashierMovementRepository::create(
    CashierMovementModel movement) {
  // The shared_ptr passed on keeps the repository alive while the coroutine is suspended, so the
  // repository must itself be owned by a shared_ptr.
  return runCreate(shared_from_this(), std::move(movement));
}

Task<std::shared_ptr<CashierMovementModel>> CashierMovementRepository::runCreate(
    std::shared_ptr<CashierMovementRepository> self, CashierMovementModel movement) {
  // The JSON is taken before the movement is moved into the store below.
  Task<std::string> queued =
      self->queue_->enqueue(movement.toJson(), ResourceType::cashierMovements);
  co_await queued;
  auto stored = self->store_.upsert(std::move(movement));
  self->notifier_.notify(ResourceType::cashierMovements);
  co_return stored;
}

std::vector<CashierMovementRepository::Ptr> CashierMovementRepository::getByCashier(
    std::string_view cashierId, std::optional<std::size_t> offset,
    std::optional<std::size_t> limit) const {
  auto found = store_.where(
      [&](const CashierMovementModel& m) { return m.cashierId && *m.cashierId == cashierId; });
  std::stable_sort(found.begin(), found.end(),
                   [](const Ptr& a, const Ptr& b) { return b->createdAt < a->createdAt; });
  // Both ends are clamped: with 5 movements, offset 3 and limit 10 give positions 3 and 4, and
  // offset 9 gives an empty page.
  const std::size_t from = std::min(found.size(), offset.value_or(0));
  const std::size_t to = limit ? std::min(found.size(), from + *limit) : found.size();
  return {found.begin() + static_cast<std::ptrdiff_t>(from),
          found.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace pdv
