#pragma once

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

// The application's bindings of the session, sync configuration, inbox
// opt-in, print store, local data store and busy flag, in that order.
std::vector<Override> pdvAppOverrides();

}  // namespace pdv
