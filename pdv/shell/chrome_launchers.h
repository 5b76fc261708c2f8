#pragma once

#include <gtkmm.h>

#include <functional>

#include "base/providers/providers.h"
#include "core/logging/logger.h"

namespace pdv {

// Opens the pending fiscal transmissions dialog over `context`'s window. The
// fiscal feature binds its dialog here; until then the fiscal indicator,
// which is hidden without alerts anyway, opens nothing.
using FiscalPendingDialogLauncher = std::function<void(Gtk::Widget& context)>;
inline const Provider<FiscalPendingDialogLauncher> fiscalPendingDialogLauncherProvider{
    "fiscalPendingDialogLauncherProvider", [](Ref&) -> FiscalPendingDialogLauncher {
      return [](Gtk::Widget&) {
        createLogger("Chrome")->info("Pending fiscal transmissions dialog is not bound");
      };
    }};

}  // namespace pdv
