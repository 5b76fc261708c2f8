/*
 * Answers once whether the network is available and passes later changes to a listener, both from
 * GIO's default monitor. Without a monitor the single question is answered "none" and the watch
 * returns an empty subscription.
 */
#include "pdv/session/connectivity_monitor.h"

#include <gio/gio.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace pdv {

Task<std::vector<std::string>> GioConnectivityMonitor::checkConnectivity() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  // Availability speaks of the local network, so "other" does not promise that the server answers.
  if (monitor == nullptr || !g_network_monitor_get_network_available(monitor)) {
    return ready(std::vector<std::string>{"none"});
  }
  return ready(std::vector<std::string>{"other"});
}

// An empty list counts as offline, while {"none", "wifi"} counts as online.
bool isOnlineConnectivity(const std::vector<std::string>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [](const std::string& k) { return k != "none"; });
}

const Provider<std::shared_ptr<ConnectivityMonitor>> connectivityMonitorProvider{
    "connectivityMonitorProvider", [](Ref&) -> std::shared_ptr<ConnectivityMonitor> {
      return std::make_shared<GioConnectivityMonitor>();
    }};

namespace {

using Listener = std::function<void(bool)>;

void onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer data) {
  (*static_cast<Listener*>(data))(available != FALSE);
}

void deleteListener(gpointer data, GClosure*) {
  delete static_cast<Listener*>(data);
}

}  // namespace

ConnectivityWatch gioConnectivityWatch() {
  return [](Listener listener) -> Subscription {
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (monitor == nullptr) {
      return Subscription();
    }
    // The signal closure owns the heap copy of the listener; GLib calls deleteListener when the
    // closure is released, so nothing else may delete it.
    const gulong id =
        g_signal_connect_data(monitor, "network-changed", G_CALLBACK(onNetworkChanged),
                              new Listener(std::move(listener)), deleteListener, GConnectFlags(0));
    // The default monitor is borrowed, so a reference is held for the subscription's life. The
    // handler is disconnected before that reference is dropped.
    g_object_ref(monitor);
    return Subscription([monitor, id] {
      g_signal_handler_disconnect(monitor, id);
      g_object_unref(monitor);
    });
  };
}

Override pdvConnectivityWatchOverride() {
  return overrideWith(connectivityWatchProvider, [](Ref&) { return gioConnectivityWatch(); });
}

}  // namespace pdv
