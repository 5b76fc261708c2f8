#pragma once

#include <vector>

#include "base/providers/providers.h"
#include "core/sync/sync_app_config.h"

namespace pdv {

// The application's bindings of the session, sync configuration, inbox
// opt-in, print store and busy flag, in that order.
std::vector<Override> pdvAppOverrides();

// The application's sync configuration: every pullable resource in sync
// order except kitchen tickets.
SyncAppConfig pdvSyncConfig();

}  // namespace pdv
