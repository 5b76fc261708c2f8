/*
 * Looks up active permissions by scanning the entity store with a predicate. One query narrows to
 * a single tenant and yields one record or null; the other returns the user's permissions across
 * tenants.
 */
#include "core/repositories/permission_repository.h"

#include <algorithm>

namespace pdv {

PermissionRepository::Ptr PermissionRepository::getActiveByUserAndTenant(
    std::string_view userId, std::string_view tenantId) const {
  const auto found = store_.where([&](const PermissionModel& p) {
    // The test of the optional tenantId must precede its dereference; a permission without a
    // tenant is never matched here.
    return p.userId == userId && p.tenantId && *p.tenantId == tenantId && p.isActive;
  });
  return found.empty() ? nullptr : found.front();
}

std::vector<PermissionRepository::Ptr> PermissionRepository::getActiveByUserId(
    std::string_view userId) const {
  return store_.where([&](const PermissionModel& p) { return p.userId == userId && p.isActive; });
}

}  // namespace pdv
