#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>

#include "base/async/task.h"
#include "ui/channels/window_manager.h"

namespace pdv {

// The part of a screen windows may use (the screen less the desktop's own
// panels), in pixels.
struct ScreenWorkArea {
  int width = 0;
  int height = 0;
};

// The desktop window before the first frame: 1280 by 800, centred, at
// least 800 by 600, page-coloured, in the task bar, titled, without the
// system title bar (the application draws its own window buttons). It stays
// hidden: the launcher shows it on the first frame.
class DesktopWindowSetup {
 public:
  // On a work area smaller than those sizes, the window's size and its
  // minimum are the work area's: a window that opens wider than its screen
  // has its window buttons and the right of every page off the screen, and
  // without a window manager to move it nothing brings them back.
  static WindowOptions options(std::optional<ScreenWorkArea> workArea = std::nullopt);
  // The work area of the monitor the window of `view` opens on (the primary
  // one, or the first, while the window is not on a monitor yet); none
  // without a display.
  static std::optional<ScreenWorkArea> workAreaOf(Gtk::Widget& view);
  static Task<void> setup(std::shared_ptr<WindowManager> windowManager,
                          std::optional<ScreenWorkArea> workArea = std::nullopt);
};

}  // namespace pdv
