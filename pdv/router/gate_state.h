#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/providers/providers.h"
#include "pdv/session/auth_state.h"
#include "pdv/session/sync_progress_celebration_notifier.h"

namespace pdv {

// The inputs of the sign-in gate; equal values publish nothing.
struct GateState {
  bool isAuthenticated = false;
  AuthState authState = AuthState::initial;
  bool hasPermissions = false;
  int storeCount = 0;
  bool hasActiveStore = false;
  bool syncReady = false;
  bool isOfflineMode = false;

  bool operator==(const GateState&) const = default;

  // selectingTenant, authenticating or connectingSync.
  bool signInInProgress() const;
  // No store, exactly one, or an active one chosen.
  bool storeResolved() const;
};

// The gate locations: the operator is kept on them until the gate opens.
bool isGateLocation(std::string_view path);

// Where the gate sends a request for `path` (no query), or nothing to stay.
// `gateSyncReady` is the gate's own readiness (sync ready and celebrated, or
// latched).
std::optional<std::string> gateRedirect(const GateState& state, bool gateSyncReady,
                                        std::string_view path);

// The gate's inputs. Until the session state is bound here the operator is
// signed out, so every location leads to the sign-in screen.
inline const Provider<GateState> gateStateProvider{"gateStateProvider",
                                                   [](Ref&) { return GateState{}; }};
// Whether the sync-ready celebration has finished (or its deadline passed).
inline const Provider<bool> syncCelebrationFinishedProvider{
    "syncCelebrationFinishedProvider",
    [](Ref& ref) { return ref.watch(syncProgressCelebrationProvider); }};
// A full synchronisation started by the operator is running.
inline const Provider<bool> gateManualSyncInProgressProvider{"gateManualSyncInProgressProvider",
                                                             [](Ref&) { return false; }};

}  // namespace pdv
