#pragma once
// Every style sheet the screens share, installed by the root screen right
// after its first frame is on screen, so no screen's look depends on another
// screen having been opened first.

#include "base/providers/providers.h"

namespace pdv {

// Installs the shell's, the order editor's, the dialogs' and the gate
// screens' style sheets for `container` (the theme's own comes with the
// ThemeController). Safe to call again: each sheet is installed once.
void installAppStyleSheets(ProviderContainer& container);

}  // namespace pdv
