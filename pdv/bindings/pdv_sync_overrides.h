#pragma once
// The application's bindings of the sync engine: what it pulls, what happens
// with synced orders, and the two handshake values. Installed with the
// application's other overrides when the container is built.

#include <functional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

// What the shell plugs into the sync wiring. Unset, realtime orders go to
// the container's automatic acceptance and a reconnection does nothing here
// (the session shell clears its offline mode from the connection state).
struct SyncConfigSeams {
  // Orders of one data event saved while the connection is in realtime.
  std::function<Task<void>(const std::vector<OrderModel>& orders)> onOrdersSynced;
  // After a successful reconnection with replay.
  std::function<void()> onReconnected;
};

// syncAppConfigProvider: every pullable resource except "kitchen-tickets",
// in sync order, with the given seams.
Override pdvSyncConfigOverride(SyncConfigSeams seams = {});

// syncInboxOptInProvider: the inbox settings' `enabled`, watched; false
// until the stored settings are loaded.
Override pdvInboxOptInOverride();

// syncPrintStoreProvider: the active store when remote printing is on, the
// print client is installed, the printers are loaded and one of them serves
// the store, and the id is a canonical UUID; otherwise none. Every input is
// watched.
Override pdvPrintStoreOverride();

}  // namespace pdv
