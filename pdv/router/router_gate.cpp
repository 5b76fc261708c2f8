#include "pdv/router/router_gate.h"

namespace pdv {

RouterGate::RouterGate(ProviderContainer& container) : container_(container) {
  celebrationFinished_ = container_.read(syncCelebrationFinishedProvider);
  celebrationSubscription_ = container_.listen(syncCelebrationFinishedProvider, [this](bool done) {
    celebrationFinished_ = done;
    latchIfReady();
    refreshes_.emit();
  });
  gateSubscription_ = container_.listen(
      gateStateProvider, [this](const GateState& state) { onGateState(state); }, true);
}

bool RouterGate::syncReady() const {
  return (state_.syncReady && celebrationFinished_) || latched_;
}

void RouterGate::onGateState(const GateState& state) {
  state_ = state;
  // The celebration is reset while there is nothing to celebrate, and its
  // deadline armed once there is, so it never holds the operator longer.
  auto& celebration = container_.read(syncProgressCelebrationProvider.notifier());
  if (!state.isAuthenticated || !state.syncReady) {
    celebration.reset();
  } else if (state.storeResolved() && !celebrationFinished_) {
    celebration.armDeadline();
  }
  // Signing out, or a manual sync, shows the sync screen again.
  if (!state.isAuthenticated || container_.read(gateManualSyncInProgressProvider)) {
    latched_ = false;
  }
  latchIfReady();
  refreshes_.emit();
}

void RouterGate::latchIfReady() {
  if (state_.isAuthenticated && state_.syncReady && celebrationFinished_ &&
      !container_.read(gateManualSyncInProgressProvider)) {
    latched_ = true;
  }
}

std::optional<std::string> RouterGate::redirect(std::string_view path) const {
  return gateRedirect(state_, syncReady(), path);
}

}  // namespace pdv
