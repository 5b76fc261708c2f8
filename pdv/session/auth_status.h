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
    std::optional<AuthState> state = std::nullopt;
    std::optional<std::optional<AuthUser>> user = std::nullopt;
    std::optional<std::optional<std::vector<AuthPermission>>> permissions = std::nullopt;
    std::optional<bool> permissionsLoading = std::nullopt;
    std::optional<std::string> error = std::nullopt;
    std::optional<std::optional<std::string>> selectedPermissionId = std::nullopt;
    std::optional<bool> isOfflineMode = std::nullopt;
    std::optional<bool> hasMorePermissions = std::nullopt;
    std::optional<bool> tenantBrowsing = std::nullopt;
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

// The sign-in screen's sentence for an offline sign-in that failed:
// "Credenciais offline inválidas" or "Conecte-se à internet para acessar
// pela primeira vez"; nothing for the other outcomes.
std::optional<std::string> offlineLoginMessage(OfflineLoginResult result);

}  // namespace pdv
