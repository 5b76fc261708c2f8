#pragma once
// The sync connection as the PIN check and the control numbers use it:
// whether it is up, and the remote call. Both follow the current sync
// client, so a replaced client rebuilds the services built on it.

#include <functional>
#include <memory>

#include "base/providers/providers.h"
#include "pdv/order/remote_call.h"

namespace pdv {

struct WorkflowConnection {
  std::function<bool()> isConnected;
  RemoteCall call;
};

extern const Provider<WorkflowConnection> workflowConnectionProvider;

}  // namespace pdv
