/*
 * Works out the size of the main window from the monitor it opens on and hands it to the window
 * manager. workAreaOf() measures, options() turns the measurement into sizes, and setup() passes
 * them on; a missing measurement leaves the defaults.
 */
#include "pdv/app/desktop_window_setup.h"

#include <algorithm>

namespace pdv {

WindowOptions DesktopWindowSetup::options(std::optional<ScreenWorkArea> workArea) {
  WindowOptions options;
  options.width = 1280;
  options.height = 800;
  options.center = true;
  options.minWidth = 800;
  options.minHeight = 600;
  options.backgroundColor = 0xFFF8FAFC;
  options.skipTaskbar = false;
  options.title = "Corvel PDV";
  options.titleBarHidden = true;
  // On a 1024 by 560 work area the window becomes 1024 by 560 with a minimum of 800 by 560. A zero
  // side leaves all four defaults.
  if (workArea && workArea->width > 0 && workArea->height > 0) {
    options.width = std::min(options.width, workArea->width);
    options.height = std::min(options.height, workArea->height);
    options.minWidth = std::min(options.minWidth, workArea->width);
    options.minHeight = std::min(options.minHeight, workArea->height);
  }
  return options;
}

std::optional<ScreenWorkArea> DesktopWindowSetup::workAreaOf(Gtk::Widget& view) {
  Glib::RefPtr<Gdk::Display> display = view.get_display();
  if (!display) {
    return std::nullopt;
  }
  Glib::RefPtr<Gdk::Monitor> monitor;
  // A top-level has no Gdk window until it is realized; the monitor then stays empty and the next
  // steps choose one.
  if (Gtk::Widget* top = view.get_toplevel(); top != nullptr && top->get_window()) {
    monitor = display->get_monitor_at_window(top->get_window());
  }
  if (!monitor) {
    monitor = display->get_primary_monitor();
  }
  if (!monitor && display->get_n_monitors() > 0) {
    monitor = display->get_monitor(0);
  }
  if (!monitor) {
    return std::nullopt;
  }
  Gdk::Rectangle area;
  monitor->get_workarea(area);
  return ScreenWorkArea{area.get_width(), area.get_height()};
}

Task<void> DesktopWindowSetup::setup(std::shared_ptr<WindowManager> windowManager,
                                     std::optional<ScreenWorkArea> workArea) {
  co_await windowManager->ensureInitialized();
  // The ready callback does nothing: showing is the launcher's job.
  co_await windowManager->waitUntilReadyToShow(options(workArea), std::function<void()>());
}

}  // namespace pdv
