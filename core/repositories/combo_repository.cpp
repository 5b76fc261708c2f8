/*
 * Builds one store's combo list in two passes: tenant and active flag first, then the availability
 * rows.
 */
#include "core/repositories/combo_repository.h"

#include <algorithm>

#include "core/repositories/availability_filter.h"
#include "core/utils/search_text.h"

namespace pdv {

std::vector<ComboModel> ComboRepository::getByStore(std::string_view tenantId,
                                                    std::string_view storeId) const {
  auto records =
      store_.where([&](const ComboModel& r) { return r.tenantId == tenantId && r.isActive; });
  std::vector<ComboModel> out;
  for (const Ptr& record : records) {
    // A combo without an active row for this store is left out; the others are added as filtered
    // copies, so the stored record stays whole.
    if (AvailabilityFilterMixin::hasActiveRowFor(*record, storeId)) {
      out.push_back(AvailabilityFilterMixin::filterAvailability(*record, storeId));
    }
  }
  return out;
}

}  // namespace pdv
