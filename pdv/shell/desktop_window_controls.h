#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "ui/channels/window_manager.h"

namespace pdv {

// The window's own buttons for the top bars (the system title bar is
// hidden): minimise, maximise or restore, close (`onClose`), then an 8 px
// gap. The middle button follows the window's maximised state, also when
// it changes from outside the application.
class DesktopWindowControls : public Gtk::Box {
 public:
  DesktopWindowControls(std::shared_ptr<WindowManager> windowManager,
                        std::function<void()> onClose);

  bool maximized() const { return maximized_; }
  Gtk::Button& minimizeButton() { return minimize_; }
  Gtk::Button& maximizeButton() { return maximize_; }
  Gtk::Button& closeButton() { return close_; }

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  void setMaximized(bool maximized);

  std::shared_ptr<WindowManager> windowManager_;
  std::function<void()> onClose_;
  bool maximized_ = false;
  Gtk::Button minimize_;
  Gtk::Button maximize_;
  Gtk::Button close_;
  Subscription maximizeEvents_;
  Subscription unmaximizeEvents_;
  AliveToken alive_;
};

}  // namespace pdv
