#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/auth/auth_permission.h"
#include "core/models/auth/auth_user.h"
#include "pdv/session/auth_state.h"

namespace pdv {

// The operator's session as screens see it; replaced as a whole on every
// change.
struct AuthStatus {
  AuthState state = AuthState::initial;
  std::optional<AuthUser> user;
  // The workspaces offered for choice (memberships, browsed tenants or
  // offline tenants).
  std::optional<std::vector<AuthPermission>> permissions;
  bool permissionsLoading = false;
  // The Portuguese message of the last failure.
  std::optional<std::string> error;
  std::optional<std::string> selectedPermissionId;
  bool isOfflineMode = false;
  bool hasMorePermissions = false;
  bool tenantBrowsing = false;

  bool operator==(const AuthStatus&) const = default;

  // A copy with the given changes. `error` is never carried over: a change
  // that does not set one clears it.
  struct Changes {
    std::optional<AuthState> state;
    std::optional<std::optional<AuthUser>> user;
    std::optional<std::optional<std::vector<AuthPermission>>> permissions;
    std::optional<bool> permissionsLoading;
    std::optional<std::string> error;
    std::optional<std::optional<std::string>> selectedPermissionId;
    std::optional<bool> isOfflineMode;
    std::optional<bool> hasMorePermissions;
    std::optional<bool> tenantBrowsing;
  };
  AuthStatus copyWith(Changes changes) const;
};

// A tenant offered for offline sign-in.
struct OfflineTenant {
  std::string permissionId;
  std::string tenantId;
  std::string tenantName;
  std::vector<std::string> storeIds;

  bool operator==(const OfflineTenant&) const = default;
};

enum class OfflineLoginResult { success, needsTenantSelection, invalidCredentials, noCachedTenants };

}  // namespace pdv
