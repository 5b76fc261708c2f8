/*
 * Builds three flat icon buttons that act on whichever window holds them. The window is looked up
 * at each click, so the widget can be created before it is placed. Closing goes first to the
 * action bound in the provider container and falls back to closing the window.
 */
#include "pdv/widgets/desktop_window_controls.h"

namespace pdv {

namespace {

void iconButton(Gtk::Button& button, const char* icon, const char* tooltip) {
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_tooltip_text(tooltip);
  // Keeps the buttons out of keyboard focus, so a click does not take it from a text field.
  button.set_can_focus(false);
  button.get_style_context()->add_class("pdv-icon-button");
}

}  // namespace

DesktopWindowControls::DesktopWindowControls(ProviderContainer& container, bool confirmPending)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      container_(container),
      confirmPending_(confirmPending) {
  set_name("window-controls");
  iconButton(minimise_, "window-minimize-symbolic", "Minimizar");
  iconButton(maximise_, "window-maximize-symbolic", "Maximizar");
  iconButton(close_, "window-close-symbolic", "Fechar");
  minimise_.signal_clicked().connect([this] {
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      window->iconify();
    }
  });
  maximise_.signal_clicked().connect([this] {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (!window) {
      return;
    }
    // Asks the window for its present state, since it can also be maximised by other means.
    if (window->is_maximized()) {
      window->unmaximize();
    } else {
      window->maximize();
    }
  });
  close_.signal_clicked().connect([this] { closeApp(); });
  pack_start(minimise_, false, false);
  pack_start(maximise_, false, false);
  pack_start(close_, false, false);
}

void DesktopWindowControls::closeApp() {
  // An empty std::function tests false, which is how an unbound action is recognised.
  if (auto action = container_.read(closeAppProvider)) {
    action(confirmPending_);
    return;
  }
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    window->close();
  }
}

}  // namespace pdv
