#pragma once
// What the profile page asks of the session and the sync connection. The
// page reads the session from its providers; every change goes through
// here, so screen tests can record the calls.

#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"

namespace pdv {

class ProfileSessionActions {
 public:
  virtual ~ProfileSessionActions() = default;

  // Whether this device holds what a switch to the tenant needs.
  virtual bool canSwitchTenant(const std::string& tenantId) = 0;
  virtual Task<bool> switchTenant(std::string tenantId) = 0;
  virtual Task<void> disconnect() = 0;
  // Connects again with the stored credentials.
  virtual Task<void> reconnect() = 0;
  virtual Task<void> setStore(AuthStore store) = 0;
  virtual Task<void> clearStore() = 0;
  // Ends the session and removes this device's stored credentials.
  virtual Task<void> logout() = 0;
};

// The session notifier, the active store and the sync orchestrator of the
// container.
std::shared_ptr<ProfileSessionActions> makeProfileSessionActions(ProviderContainer& container);

inline const Provider<std::shared_ptr<ProfileSessionActions>> profileSessionActionsProvider{
    "profileSessionActionsProvider",
    [](Ref& ref) { return makeProfileSessionActions(ref.container()); }};

}  // namespace pdv
