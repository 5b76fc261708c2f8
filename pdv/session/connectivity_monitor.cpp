#include "pdv/session/connectivity_monitor.h"

#include <gio/gio.h>

#include <algorithm>

namespace pdv {

Task<std::vector<std::string>> GioConnectivityMonitor::checkConnectivity() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  if (monitor == nullptr || !g_network_monitor_get_network_available(monitor)) {
    return ready(std::vector<std::string>{"none"});
  }
  return ready(std::vector<std::string>{"other"});
}

bool isOnlineConnectivity(const std::vector<std::string>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [](const std::string& k) { return k != "none"; });
}

const Provider<std::shared_ptr<ConnectivityMonitor>> connectivityMonitorProvider{
    "connectivityMonitorProvider",
    [](Ref&) -> std::shared_ptr<ConnectivityMonitor> {
      return std::make_shared<GioConnectivityMonitor>();
    }};

}  // namespace pdv
