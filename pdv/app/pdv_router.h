#pragma once

#include <memory>

#include "base/providers/providers.h"
#include "base/router/router.h"
#include "pdv/router/pdv_routes.h"

namespace pdv {

// The gate routes and the signed-in shell (eight branches), with the gate's
// redirect; refreshed on every gate change and on the inbox flag.
std::shared_ptr<Router> buildPdvRouter(ProviderContainer& container);

}  // namespace pdv
