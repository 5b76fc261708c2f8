#pragma once
// The order workflow's ports bound to the live session and the router: who
// is operating, and where the workflow sends the operator when it is done.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> workflowPortOverrides();

}  // namespace pdv
