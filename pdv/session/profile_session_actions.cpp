/*
 * Forwards each request to the session notifier, the active store notifier or the sync
 * orchestrator, read from the container at the time of the call, so none of them works on an
 * instance looked up earlier.
 */
#include "pdv/session/profile_session_actions.h"

#include "core/sync/sync_orchestrator.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"

namespace pdv {

namespace {

class ContainerProfileActions : public ProfileSessionActions {
 public:
  explicit ContainerProfileActions(ProviderContainer& container) : container_(container) {}

  bool canSwitchTenant(const std::string& tenantId) override {
    return container_.read(authNotifierProvider.notifier()).canSwitchTenant(tenantId);
  }
  Task<bool> switchTenant(std::string tenantId) override {
    return container_.read(authNotifierProvider.notifier()).switchTenant(std::move(tenantId));
  }
  Task<void> disconnect() override { return container_.read(syncOrchestratorProvider)->disconnect(); }
  Task<void> reconnect() override {
    // The orchestrator is passed as a parameter so that the coroutine frame holds the shared
    // pointer; a capture would live in the temporary lambda, which is gone once this statement
    // ends. The wrapper turns Task<bool> into Task<void>.
    return [](std::shared_ptr<SyncOrchestrator> sync) -> Task<void> {
      Task<bool> reconnecting = sync->reconnect();
      co_await std::move(reconnecting);
    }(container_.read(syncOrchestratorProvider));
  }
  Task<void> setStore(AuthStore store) override {
    return container_.read(activeStoreNotifierProvider.notifier()).setStore(std::move(store));
  }
  Task<void> clearStore() override {
    return container_.read(activeStoreNotifierProvider.notifier()).clear();
  }
  Task<void> logout() override {
    return container_.read(authNotifierProvider.notifier()).logout(true);
  }

 private:
  // Not owned: the container must outlive this object.
  ProviderContainer& container_;
};

}  // namespace

std::shared_ptr<ProfileSessionActions> makeProfileSessionActions(ProviderContainer& container) {
  return std::make_shared<ContainerProfileActions>(container);
}

}  // namespace pdv
