#pragma once
// The board's two marketplace drawers behind the ports the order editor's
// banners call: the iFood dispute and the 99Food cancellation request.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> boardDrawerOverrides();

}  // namespace pdv
