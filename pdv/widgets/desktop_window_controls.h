#pragma once

#include <gtkmm.h>

#include <functional>

#include "base/providers/providers.h"

namespace pdv {

// Closes the application; `confirmPending` asks first when changes still
// wait to be sent. Bound by the exit feature; unbound, the controls close
// their window.
using CloseAppAction = std::function<void(bool confirmPending)>;
inline const Provider<CloseAppAction> closeAppProvider{"closeAppProvider",
                                                       [](Ref&) { return CloseAppAction{}; }};

// Minimise, maximise/restore and close, for a window without the system
// title bar.
class DesktopWindowControls : public Gtk::Box {
 public:
  DesktopWindowControls(ProviderContainer& container, bool confirmPending);

  Gtk::Button& closeButton() { return close_; }

 private:
  void closeApp();

  ProviderContainer& container_;
  bool confirmPending_;
  Gtk::Button minimise_;
  Gtk::Button maximise_;
  Gtk::Button close_;
};

}  // namespace pdv
