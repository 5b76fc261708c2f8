#pragma once
// The self-update's busy flag, and the application's rule for it: the
// operator is busy while any open order tab holds an order with lines, so
// the program image is never replaced in the middle of a sale.

#include "base/providers/providers.h"

namespace pdv {

// False unless the application installs pdvOperationBusyOverride.
extern const Provider<bool> operationBusyProvider;

// Watches the open tabs and each tab's draft, so the flag follows tabs being
// opened, closed, filled and emptied.
Override pdvOperationBusyOverride();

}  // namespace pdv
