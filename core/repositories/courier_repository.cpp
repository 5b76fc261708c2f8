/*
 * Lists a store's active couriers and unlinks a courier's account in the local store.
 */
#include "core/repositories/courier_repository.h"

#include <algorithm>

namespace pdv {

std::vector<CourierRepository::Ptr> CourierRepository::getActiveByStore(
    std::string_view storeId) const {
  return store_.where([&](const CourierModel& c) { return c.storeId == storeId && c.isActive; });
}

// An unknown id is ignored. The reset is made on a copy rebuilt through JSON, so the held record
// is not edited in place.
void CourierRepository::clearAccount(std::string_view courierId) {
  const Ptr stored = store_.getById(courierId);
  if (!stored) {
    return;
  }
  CourierModel copy = CourierModel::fromJson(stored->toJson());
  copy.accountId.reset();
  store_.upsert(std::move(copy));
}

}  // namespace pdv
