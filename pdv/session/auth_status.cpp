/*
 * Derives the next session snapshot from the current one plus a set of changes, and turns the
 * outcome of an offline sign-in into the operator's message.
 */
#include "pdv/session/auth_status.h"

namespace pdv {

AuthStatus AuthStatus::copyWith(Changes changes) const {
  AuthStatus next = *this;
  if (changes.state) {
    next.state = *changes.state;
  }
  // The outer optional says whether to change the field, the inner one is the new value. Clearing
  // the user takes a set outer holding an empty inner; a plain nullopt keeps the user.
  if (changes.user) {
    next.user = std::move(*changes.user);
  }
  if (changes.permissions) {
    next.permissions = std::move(*changes.permissions);
  }
  if (changes.permissionsLoading) {
    next.permissionsLoading = *changes.permissionsLoading;
  }
  // Assigned without a check: changing only isOfflineMode on a failed status keeps the state at
  // error but drops its text.
  next.error = std::move(changes.error);
  if (changes.selectedPermissionId) {
    next.selectedPermissionId = std::move(*changes.selectedPermissionId);
  }
  if (changes.isOfflineMode) {
    next.isOfflineMode = *changes.isOfflineMode;
  }
  if (changes.hasMorePermissions) {
    next.hasMorePermissions = *changes.hasMorePermissions;
  }
  if (changes.tenantBrowsing) {
    next.tenantBrowsing = *changes.tenantBrowsing;
  }
  return next;
}

std::optional<std::string> offlineLoginMessage(OfflineLoginResult result) {
  switch (result) {
    case OfflineLoginResult::invalidCredentials:
      return "Credenciais offline inválidas";
    case OfflineLoginResult::noCachedTenants:
      return "Conecte-se à internet para acessar pela primeira vez";
    case OfflineLoginResult::success:
    case OfflineLoginResult::needsTenantSelection:
      break;
  }
  return std::nullopt;
}

}  // namespace pdv
