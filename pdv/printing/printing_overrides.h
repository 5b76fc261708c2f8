#pragma once
// The printing feature's bindings into the application's container: the
// workflow's print port is the print dispatcher, and the chrome's print
// client version asks the print client.

#include <vector>

#include "base/providers/providers.h"

namespace pdv {

std::vector<Override> pdvPrintingOverrides();

}  // namespace pdv
