#pragma once
// The order workflow's ports bound to the live session, the router and the
// inbox: who is operating, where the workflow sends the operator when it is
// done, and the conversation a saved order is linked to.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> workflowPortOverrides();

}  // namespace pdv
