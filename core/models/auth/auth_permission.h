#pragma once

#include <optional>
#include <string>

#include "core/models/auth/membership.h"
#include "core/models/auth/tenant_summary.h"

namespace pdv {

// A workspace (tenant) the operator may choose after signing in. It has no
// JSON form.
struct AuthPermission {
  std::string permissionId;
  std::string tenantId;
  std::string tenantName;

  // Nothing for a membership without a tenant id; a missing tenant name
  // becomes empty.
  static std::optional<AuthPermission> fromMembership(const Membership& membership);
  // A browsed tenant: its id is both the permission and the tenant id.
  static AuthPermission fromTenantSummary(const TenantSummary& tenant);

  bool operator==(const AuthPermission&) const = default;
};

}  // namespace pdv
