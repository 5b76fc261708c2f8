#pragma once

#include <memory>

#include "base/async/task.h"
#include "ui/channels/window_manager.h"

namespace pdv {

// The desktop window before the first frame: 1280 by 800, centred, at
// least 800 by 600, page-coloured, in the task bar, titled, without the
// system title bar (the application draws its own window buttons). It stays
// hidden: the launcher shows it on the first frame.
class DesktopWindowSetup {
 public:
  static WindowOptions options();
  static Task<void> setup(std::shared_ptr<WindowManager> windowManager);
};

}  // namespace pdv
