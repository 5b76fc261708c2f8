#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"
#include "pdv/session/auth_status.h"
#include "pdv/session/login_identity.h"

namespace pdv {

// What the gate screens (sign-in, password recovery, workspace choice, no
// stores) ask of the session, the active store, the sign-in API and the
// network monitor. The screens read the session itself from
// authNotifierProvider; every change goes through here, so screen tests can
// record the calls.
class GateSessionActions {
 public:
  virtual ~GateSessionActions() = default;

  // The current connection kinds ("none" means no network).
  virtual Task<std::vector<std::string>> connectivity() = 0;
  virtual Task<bool> hasOfflineCredentials() = 0;
  virtual Task<void> preAuthenticate(LoginIdentity identity, std::string password) = 0;
  virtual Task<OfflineLoginResult> tryOfflineLoginWithTenants(LoginIdentity identity,
                                                              std::string password) = 0;
  virtual Task<void> selectPermission(std::string permissionId) = 0;
  virtual Task<bool> selectOfflineTenant(std::string tenantId) = 0;
  virtual Task<void> searchTenants(std::string query) = 0;
  virtual Task<void> loadMorePermissions() = 0;
  // Ends the session, keeping the stored credentials.
  virtual Task<void> logout() = 0;
  virtual Task<void> setStore(AuthStore store) = 0;
  virtual Task<void> requestPasswordRecovery(std::string email) = 0;
  virtual Task<void> confirmPasswordReset(std::string newPassword, std::string token) = 0;
};

// The session state machine, the active store, the sign-in client and the
// network monitor of the container.
std::shared_ptr<GateSessionActions> makeSessionGateActions(ProviderContainer& container);

inline const Provider<std::shared_ptr<GateSessionActions>> gateSessionActionsProvider{
    "gateSessionActionsProvider", [](Ref& ref) { return makeSessionGateActions(ref.container()); }};

}  // namespace pdv
