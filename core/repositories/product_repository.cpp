/*
 * Builds the product list and the single-product view for one store. The list goes through three
 * steps: the entity store selects the tenant's active products, they are sorted by position, and
 * the availability filter drops or adapts each one, asking the schedule groups whether it is open.
 */
#include "core/repositories/product_repository.h"

#include <algorithm>

#include "core/repositories/availability_filter.h"

namespace pdv {

std::vector<ProductModel> ProductRepository::getByStore(std::string_view tenantId,
                                                        std::string_view storeId,
                                                        std::optional<UtcTime> now) const {
  auto products =
      store_.where([&](const ProductModel& p) { return p.tenantId == tenantId && p.isActive; });
  // Stable, so equal positions keep store order: positions 2, absent, 1 come out as absent (0), 1,
  // 2.
  std::stable_sort(products.begin(), products.end(), [](const Ptr& a, const Ptr& b) {
    return a->position.value_or(0) < b->position.value_or(0);
  });
  // Without a schedule repository every schedule counts as open.
  const ScheduleTest scheduleOpen = [this, now](const std::optional<std::string>& id) {
    return !scheduleGroups_ || scheduleGroups_->isOpenNow(id, now);
  };
  std::vector<ProductModel> out;
  for (const Ptr& product : products) {
    if (AvailabilityFilterMixin::isAvailableNow(*product, storeId, scheduleOpen)) {
      out.push_back(AvailabilityFilterMixin::filterAvailability(*product, storeId));
    }
  }
  return out;
}

std::optional<ProductModel> ProductRepository::getByIdForStore(std::string_view id,
                                                               std::string_view storeId) const {
  // An inactive or currently closed product is still returned here.
  const Ptr product = store_.getById(id);
  if (!product) {
    return std::nullopt;
  }
  return storeViewWithVariations(*product, storeId);
}

}  // namespace pdv
