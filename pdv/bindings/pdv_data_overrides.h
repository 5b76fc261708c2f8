#pragma once
// The application's bindings of the order workflow, the configurators and
// the store status panel to the local data store (repositories and change
// bus), and of the store clock to the live product and campaign lists.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> pdvDataStoreOverrides();

}  // namespace pdv
