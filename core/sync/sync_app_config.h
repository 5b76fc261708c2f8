#pragma once

#include <functional>
#include <vector>

#include "base/async/task.h"
#include "core/sync/resource_type.h"

namespace pdv {

struct OrderModel;

// The application's sync wiring: what it pulls and what happens with orders
// that arrive in realtime and after a reconnection.
struct SyncAppConfig {
  std::vector<ResourceType> resources;
  std::function<Task<void>(const std::vector<OrderModel>& orders)> onOrdersSynced;
  std::function<void()> onReconnected;
};

}  // namespace pdv
