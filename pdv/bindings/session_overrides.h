#pragma once

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

// The session bindings, in this order: sessionSourceProvider (the
// UserSessionSource), sessionActiveProvider (isAuthenticatedProvider),
// sessionTenantIdProvider (the current tenant id), activeStoreIdProvider
// (the active store, else the user's first store), then the sign-in gate's
// inputs (gateStateProvider).
std::vector<Override> pdvSessionOverrides();

}  // namespace pdv
