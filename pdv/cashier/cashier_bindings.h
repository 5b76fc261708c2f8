#pragma once
// The cash register behind the seams other features read: the opening
// dialog's and the order workflow's ports, and the shell chrome's cash
// register flag and status-sheet summary.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> pdvCashierOverrides();

}  // namespace pdv
