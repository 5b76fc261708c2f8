#include "pdv/app/desktop_window_setup.h"

namespace pdv {

WindowOptions DesktopWindowSetup::options() {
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
  return options;
}

Task<void> DesktopWindowSetup::setup(std::shared_ptr<WindowManager> windowManager) {
  co_await windowManager->ensureInitialized();
  // The ready callback does nothing: showing is the launcher's job.
  co_await windowManager->waitUntilReadyToShow(options(), std::function<void()>());
}

}  // namespace pdv
