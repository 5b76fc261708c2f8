#pragma once
// Small pieces the cash register screens share.

#include <gtkmm.h>

#include <functional>
#include <string>

#include "base/async/task.h"
#include "core/theme/app_palette.h"
#include "ui/widgets/action_guard.h"

namespace pdv {

// An icon button whose action runs guarded: while it runs the button is
// disabled and shows a spinner of `spinnerSize` instead of its icon.
ActionGuard* makeCashierGuardedIconButton(const std::string& iconName, const std::string& tooltip,
                                          std::function<Task<void>()> action, int spinnerSize = 18);

// `iconName` in `colour` on a round badge of that colour at `tintPercent`.
Gtk::Widget* makeCashierRoundBadge(const std::string& iconName, Argb colour, int tintPercent,
                                   int size = 40);

// A managed label in `colour` (bold when asked).
Gtk::Label* makeCashierColouredLabel(const std::string& text, Argb colour, bool bold,
                                     std::initializer_list<const char*> classes = {});

}  // namespace pdv
