#pragma once
// Where the editor's controls send the operator: the application's router.

#include <string>

#include "base/providers/providers.h"

namespace pdv {

// Replaces the current location; without a router (a screen shown on its
// own) it only logs.
void goToLocation(ProviderContainer& container, const std::string& location);

}  // namespace pdv
