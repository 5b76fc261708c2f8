/*
 * Lists a tenant's active payment methods for one store: it selects from the entity store, sorts
 * the selected pointers, then copies out the store view of each record available there.
 */
#include "core/repositories/payment_repository.h"

#include <algorithm>

#include "core/repositories/availability_filter.h"
#include "core/utils/search_text.h"

namespace pdv {

std::vector<PaymentModel> PaymentRepository::getByStore(std::string_view tenantId,
                                                        std::string_view storeId) const {
  auto records =
      store_.where([&](const PaymentModel& r) { return r.tenantId == tenantId && r.isActive; });
  // Sorts only this local list; the loop below keeps its order, so the copies need no sorting.
  std::stable_sort(records.begin(), records.end(), [](const Ptr& a, const Ptr& b) {
    const std::string left = lowerText(a->displayName());
    const std::string right = lowerText(b->displayName());
    return left != right ? left < right : a->id < b->id;
  });
  std::vector<PaymentModel> out;
  for (const Ptr& record : records) {
    if (AvailabilityFilterMixin::hasActiveRowFor(*record, storeId)) {
      out.push_back(AvailabilityFilterMixin::filterAvailability(*record, storeId));
    }
  }
  return out;
}

}  // namespace pdv
