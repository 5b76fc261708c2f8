#pragma once

#include <memory>

#include "base/async/signal.h"
#include "base/providers/providers.h"
#include "pdv/router/gate_state.h"

namespace pdv {

// Follows the gate's inputs for the router: holds sync readiness once the
// first celebration is over (so a lost connection does not bring the sync
// screen back) and tells the router to re-run its redirect on every change.
class RouterGate {
 public:
  explicit RouterGate(ProviderContainer& container);

  // Sync ready and celebrated, or latched.
  bool syncReady() const;
  bool syncReadyLatched() const { return latched_; }
  const GateState& state() const { return state_; }

  std::optional<std::string> redirect(std::string_view path) const;

  // Emitted after each change the router must re-evaluate.
  Signal<>& refreshes() { return refreshes_; }

 private:
  void onGateState(const GateState& state);
  void latchIfReady();

  ProviderContainer& container_;
  GateState state_;
  bool celebrationFinished_ = false;
  bool latched_ = false;
  Signal<> refreshes_;
  ProviderSubscription gateSubscription_;
  ProviderSubscription celebrationSubscription_;
};

}  // namespace pdv
