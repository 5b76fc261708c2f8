/*
 * Matches dividers against a product's grid and variation pairs with one pass over the store.
 */
#include "core/repositories/divider_repository.h"

#include <algorithm>

namespace pdv {

std::vector<DividerRepository::Ptr> DividerRepository::getCompatibleForProduct(
    const std::vector<std::pair<std::string, std::string>>& pairs,
    std::string_view tenantId) const {
  // Without pairs no divider could match, so the scan is skipped.
  if (pairs.empty()) {
    return {};
  }
  return store_.where([&](const DividerModel& d) {
    if (d.tenantId != tenantId || !d.isActive) {
      return false;
    }
    // One shared pair is enough, but grid and variation must both agree within the same item.
    for (const auto& item : d.items) {
      for (const auto& [gridId, variationId] : pairs) {
        if (item.gridId == gridId && item.variationId == variationId) {
          return true;
        }
      }
    }
    return false;
  });
}

}  // namespace pdv
