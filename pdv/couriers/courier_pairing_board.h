#pragma once
// The courier board as the pairing prompt follows it: the claimed pairings
// waiting for the store's decision, a change signal, and the two things the
// prompt does to the board after a decision.

#include <memory>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/courier_pairing.h"

namespace pdv {

class CourierPairingBoard {
 public:
  virtual ~CourierPairingBoard() = default;
  // The pairing requests not yet decided, in board order.
  virtual std::vector<CourierPairing> pendingPairings() const = 0;
  // Emitted after every change of pendingPairings.
  virtual Signal<std::vector<CourierPairing>>& pendingPairingsChanged() = 0;
  // Takes the pairing off the board at once; later events for it are ignored.
  virtual void dropPairing(const std::string& id) = 0;
  // Reloads the board soon (one load at a time).
  virtual void scheduleLoad() = 0;
};

// Over courierBoardProvider, for the container's life: the signal survives
// the board's rebuilds (another store, another session).
extern const Provider<std::shared_ptr<CourierPairingBoard>> courierPairingBoardProvider;

}  // namespace pdv
