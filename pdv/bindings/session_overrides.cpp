/*
 * Feeds the session and sign-in gate providers from the authentication state, the user's stores
 * and the sync connection. Each binding watches its sources, so the values follow sign-in, store
 * choice and connection changes.
 */
#include "pdv/bindings/session_overrides.h"

#include "core/providers/core_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/router/gate_state.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_providers.h"
#include "pdv/session/user_session_source.h"

namespace pdv {

std::vector<Override> pdvSessionOverrides() {
  std::vector<Override> overrides;
  overrides.push_back(overrideWith(sessionSourceProvider, [](Ref& ref) {
    return std::shared_ptr<SessionSource>(std::make_shared<UserSessionSource>(ref.container()));
  }));
  overrides.push_back(
      overrideWith(sessionActiveProvider, [](Ref& ref) { return ref.watch(isAuthenticatedProvider); }));
  overrides.push_back(overrideWith(
      sessionTenantIdProvider, [](Ref& ref) { return ref.watch(currentTenantIdProvider); }));
  overrides.push_back(
      overrideWith(activeStoreIdProvider, [](Ref& ref) -> std::optional<std::string> {
        // The chosen store wins. Without one the user's first store stands in: for stores A and B
        // and no choice, the id is A. An empty list gives nullopt.
        if (const auto& active = ref.watch(activeStoreNotifierProvider)) {
          return active->id;
        }
        const auto& stores = ref.watch(userStoresProvider);
        return stores.empty() ? std::nullopt : std::optional<std::string>(stores.front().id);
      }));
  overrides.push_back(overrideWith(gateStateProvider, [](Ref& ref) {
    const AuthStatus& status = ref.watch(authNotifierProvider);
    GateState gate;
    gate.isAuthenticated = ref.watch(isAuthenticatedProvider);
    gate.authState = status.state;
    // Permissions not loaded and an empty permission set both count as having none.
    gate.hasPermissions = status.permissions && !status.permissions->empty();
    gate.storeCount = static_cast<int>(ref.watch(userStoresProvider).size());
    // Looks at the explicit choice, not at activeStoreIdProvider with its fallback. With stores A
    // and B and nothing chosen, storeCount is 2 and this is false, although the active store id
    // already reads A.
    gate.hasActiveStore = ref.watch(activeStoreNotifierProvider).has_value();
    gate.isOfflineMode = ref.watch(isOfflineModeProvider);
    const bool manualSync = ref.watch(manualSyncInProgressProvider);
    // Either a completed sync phase or a realtime connection is enough, but a manual sync in
    // progress overrides both: realtime with a manual sync running gives false.
    gate.syncReady =
        !manualSync && (ref.watch(syncSessionStateProvider).phase == SyncSessionPhase::complete ||
                        ref.watch(connectionStateProvider) == SyncConnectionState::realtime);
    return gate;
  }));
  return overrides;
}

}  // namespace pdv
