/*
 * Forwards each request of the gate screens to the session notifier, the active store, the sign-in
 * client or the network monitor. The target is looked up in the container on every call, so the
 * object keeps no state besides the container reference. Most methods hand back the target's task
 * as it is; those that use a shared service are coroutines, because they must hold it while they
 * wait.
 */
#include "pdv/session/gate_session_actions.h"

#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/auth_service.h"
#include "pdv/session/connectivity_monitor.h"

namespace pdv {

namespace {

class SessionGateActions final : public GateSessionActions {
 public:
  // Keeps a reference without owning it: the container must outlive this object and its calls.
  explicit SessionGateActions(ProviderContainer& container) : container_(container) {}

  Task<std::vector<std::string>> connectivity() override {
    // The local pointer lives in the coroutine frame and keeps the monitor alive until it has
    // answered.
    auto monitor = container_.read(connectivityMonitorProvider);
    co_return co_await monitor->checkConnectivity();
  }
  Task<bool> hasOfflineCredentials() override { return auth().hasOfflineCredentials(); }
  Task<void> preAuthenticate(LoginIdentity identity, std::string password) override {
    return auth().preAuthenticate(std::move(identity), std::move(password));
  }
  Task<OfflineLoginResult> tryOfflineLoginWithTenants(LoginIdentity identity,
                                                      std::string password) override {
    return auth().tryOfflineLoginWithTenants(std::move(identity), std::move(password));
  }
  Task<void> selectPermission(std::string permissionId) override {
    return auth().selectPermission(std::move(permissionId));
  }
  Task<bool> selectOfflineTenant(std::string tenantId) override {
    return auth().selectOfflineTenant(std::move(tenantId));
  }
  Task<void> searchTenants(std::string query) override {
    return auth().searchTenants(std::move(query));
  }
  Task<void> loadMorePermissions() override { return auth().loadMorePermissions(); }
  // The fixed false means a gate screen cannot have the stored credentials removed through this
  // interface.
  Task<void> logout() override { return auth().logout(false); }
  Task<void> setStore(AuthStore store) override {
    return container_.read(activeStoreNotifierProvider.notifier()).setStore(std::move(store));
  }
  Task<void> requestPasswordRecovery(std::string email) override {
    auto service = container_.read(authServiceProvider);
    co_await service->requestPasswordRecovery(std::move(email));
  }
  Task<void> confirmPasswordReset(std::string newPassword, std::string token) override {
    auto service = container_.read(authServiceProvider);
    co_await service->confirmPasswordReset(std::move(newPassword), std::move(token));
  }

 private:
  // Read afresh for each call and used at once; the reference is not stored.
  AuthNotifier& auth() { return container_.read(authNotifierProvider.notifier()); }

  ProviderContainer& container_;
};

}  // namespace

std::shared_ptr<GateSessionActions> makeSessionGateActions(ProviderContainer& container) {
  return std::make_shared<SessionGateActions>(container);
}

}  // namespace pdv
