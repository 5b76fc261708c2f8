#pragma once
// Brings the sync client's handshake values up to date before a connect, so
// the first handshake of a session does not go out with placeholders and
// get followed at once by a reconnection. Every wait is bounded and no
// failure reaches the caller: the connect always goes on.

#include <chrono>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// How long each settling step waits for its input.
inline constexpr std::chrono::seconds kHandshakeSettleWait{2};

// Waits (on schedulerProvider) for the inbox settings to load, then hands
// the current inbox opt-in to the client.
Task<void> settleInboxOptIn(ProviderContainer& read);

// Waits for the remote-print setting, the printer configuration and the
// print-client detection, 2 s each at most, then hands the current print
// store to the client.
Task<void> settlePrintStore(ProviderContainer& read);

// Both, inbox first: what the shell runs before every connect it makes.
Task<void> settleHandshakeValues(ProviderContainer& read);

}  // namespace pdv
