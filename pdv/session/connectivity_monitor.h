#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/sync/sync_orchestrator_providers.h"

namespace pdv {

// The platform's network monitor, asked once per sign-in and once by the
// session restore. Only whether some kind other than "none" is reported
// matters.
class ConnectivityMonitor {
 public:
  virtual ~ConnectivityMonitor() = default;
  // The current connection kinds ("wifi", "ethernet", "other", "none").
  virtual Task<std::vector<std::string>> checkConnectivity() = 0;
};

// GIO's network monitor: "other" when the network is reachable, "none"
// otherwise.
class GioConnectivityMonitor final : public ConnectivityMonitor {
 public:
  Task<std::vector<std::string>> checkConnectivity() override;
};

// Online when some reported kind is not "none".
bool isOnlineConnectivity(const std::vector<std::string>& kinds);

extern const Provider<std::shared_ptr<ConnectivityMonitor>> connectivityMonitorProvider;

// GIO's network monitor as the sync engine's connectivity watch: each
// "network-changed" reaches the listener with the network's availability,
// on the main loop, until the subscription ends.
ConnectivityWatch gioConnectivityWatch();

// connectivityWatchProvider bound to `gioConnectivityWatch`.
Override pdvConnectivityWatchOverride();

}  // namespace pdv
