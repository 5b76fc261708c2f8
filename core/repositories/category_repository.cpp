/*
 * Filters the tenant's active categories from the store and sorts the resulting pointers, leaving
 * the store's own order alone. The sort is stable, so categories with equal positions keep their
 * store order.
 */
#include "core/repositories/category_repository.h"

#include <algorithm>

namespace pdv {

std::vector<CategoryRepository::Ptr> CategoryRepository::getActiveSorted(
    std::string_view tenantId) const {
  auto out =
      store_.where([&](const CategoryModel& c) { return c.tenantId == tenantId && c.isActive; });
  std::stable_sort(out.begin(), out.end(),
                   [](const Ptr& a, const Ptr& b) { return a->position < b->position; });
  return out;
}

}  // namespace pdv
