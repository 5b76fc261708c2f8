#include "core/models/auth/auth_permission.h"

namespace pdv {

std::optional<AuthPermission> AuthPermission::fromMembership(const Membership& membership) {
  if (!membership.tenantId || membership.tenantId->empty()) {
    return std::nullopt;
  }
  return AuthPermission{membership.permissionId, *membership.tenantId,
                        membership.tenantName.value_or("")};
}

AuthPermission AuthPermission::fromTenantSummary(const TenantSummary& tenant) {
  return AuthPermission{tenant.id, tenant.id, tenant.name};
}

}  // namespace pdv
