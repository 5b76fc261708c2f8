/*
 * Picks the tenant's active campaigns that run now and are offered in one store, returning copies
 * in that store's view.
 */
#include "core/repositories/campaign_repository.h"

#include <algorithm>

#include "core/repositories/availability_filter.h"
#include "core/utils/search_text.h"

namespace pdv {

std::vector<CampaignModel> CampaignRepository::getByStore(std::string_view tenantId,
                                                          std::string_view storeId,
                                                          std::optional<UtcTime> now) const {
  auto records =
      store_.where([&](const CampaignModel& r) { return r.tenantId == tenantId && r.isActive; });
  std::vector<CampaignModel> out;
  for (const Ptr& record : records) {
    // A given time replaces the device clock. A campaign without rows fails the second test, so it
    // appears in no store.
    if (record->isCurrentlyActive(now.value_or(deviceNowUtc())) &&
        AvailabilityFilterMixin::hasActiveRowFor(*record, storeId)) {
      out.push_back(AvailabilityFilterMixin::filterAvailability(*record, storeId));
    }
  }
  return out;
}

}  // namespace pdv
