#pragma once

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

// Binds the order workflow's courier board port to the live courier board.
Override courierBoardPortOverride();

// Binds what route assembly and the route suggestion read of the couriers:
// the orders on active routes, the couriers at the store and the service's
// suggestion call.
std::vector<Override> courierRoutePortOverrides();

}  // namespace pdv
