/*
 * Filters the stored groups by tenant and active flag, returning pointers rather than copies.
 */
#include "core/repositories/group_repository.h"

#include <algorithm>

namespace pdv {

std::vector<GroupRepository::Ptr> GroupRepository::getActive(std::string_view tenantId) const {
  return store_.where([&](const GroupModel& g) { return g.tenantId == tenantId && g.isActive; });
}

}  // namespace pdv
