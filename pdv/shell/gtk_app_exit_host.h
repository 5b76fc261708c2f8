#pragma once

#include <gtkmm.h>

#include <memory>

#include "pdv/exit/close_app.h"
#include "ui/channels/window_manager.h"

namespace pdv {

// The exit on the desktop: hides the window through the window manager,
// asks over the root screen with the standard confirmation (warning icon,
// not dismissible by a click outside) and ends the process.
class GtkAppExitHost final : public AppExitHost {
 public:
  explicit GtkAppExitHost(std::shared_ptr<WindowManager> windows);
  // The context may outlive the host: its unrealize must not reach back.
  ~GtkAppExitHost() override { contextGone_.disconnect(); }

  // The widget whose window shows the question (the session shell).
  void setContext(Gtk::Widget& context);

  Task<void> hideWindow() override;
  Task<std::optional<bool>> confirm(PendingSyncQuestion question) override;
  void exitProcess(int status) override;

 private:
  std::shared_ptr<WindowManager> windows_;
  Gtk::Widget* context_ = nullptr;
  sigc::connection contextGone_;
};

}  // namespace pdv
