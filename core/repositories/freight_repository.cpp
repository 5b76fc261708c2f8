/*
 * Reads delivery fees from the entity store: one query builds per-store copies of a tenant's
 * active fees, the other finds a place's name by scanning the place lists inside the fees.
 */
#include "core/repositories/freight_repository.h"

#include <algorithm>

#include "core/repositories/availability_filter.h"
#include "core/utils/search_text.h"

namespace pdv {

std::vector<FreightModel> FreightRepository::getByStore(std::string_view tenantId,
                                                        std::string_view storeId) const {
  auto records =
      store_.where([&](const FreightModel& r) { return r.tenantId == tenantId && r.isActive; });
  std::vector<FreightModel> out;
  for (const Ptr& record : records) {
    if (AvailabilityFilterMixin::hasActiveRowFor(*record, storeId)) {
      out.push_back(AvailabilityFilterMixin::filterAvailability(*record, storeId));
    }
  }
  return out;
}

std::optional<std::string> FreightRepository::placeName(std::string_view placeId) const {
  // The scan stops at the first match in store order; an id that no fee carries gives nullopt.
  for (const Ptr& fee : store_.all()) {
    for (const auto& place : fee->places) {
      if (place.id == placeId) {
        return place.name;
      }
    }
  }
  return std::nullopt;
}

}  // namespace pdv
