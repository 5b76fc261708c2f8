/*
 * Answers both complement lookups with a single store filter each, in the order the store yields,
 * with no sorting or copying of models.
 */
#include "core/repositories/complement_repository.h"

#include <algorithm>

namespace pdv {

std::vector<ComplementRepository::Ptr> ComplementRepository::getActive(
    std::string_view tenantId) const {
  return store_.where(
      [&](const ComplementModel& c) { return c.tenantId == tenantId && c.isActive; });
}

std::vector<ComplementRepository::Ptr> ComplementRepository::getByCategory(
    std::string_view tenantId, std::string_view categoryId) const {
  return store_.where([&](const ComplementModel& c) {
    return c.tenantId == tenantId && c.isActive && c.belongsToCategory(categoryId);
  });
}

}  // namespace pdv
