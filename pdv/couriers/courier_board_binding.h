#pragma once

#include "base/providers/providers.h"

namespace pdv {

// Binds the order workflow's courier board port to the live courier board.
Override courierBoardPortOverride();

}  // namespace pdv
