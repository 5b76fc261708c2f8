#pragma once
// The fiscal side of the order workflow (FiscalPort): the store's fiscal
// switch, the emission mode, an order's documents and the cancellation of
// its note, all read when the workflow asks.

#include "base/providers/providers.h"

namespace pdv {

Override fiscalPortOverride();

}  // namespace pdv
