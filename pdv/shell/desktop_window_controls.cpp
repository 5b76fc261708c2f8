/*
 * Builds the window buttons of the top bars and keeps the middle one in step with the window.
 * Clicks go to the window manager or to `onClose_` and never set the maximised flag themselves.
 * That flag changes through setMaximized, fed by the two event subscriptions and by a question
 * asked at each map. The subscriptions last from map to unmap, so the state is asked anew when the
 * controls are shown again.
 */
#include "pdv/shell/desktop_window_controls.h"

#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

void setUpButton(Gtk::Button& button, const char* icon, int size, const char* tooltip) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  button.set_image(*image);
  button.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(button, tooltip);
  button.set_can_focus(false);
  button.get_style_context()->add_class("window-control");
}

// The guard ends with the controls; `apply` checks they are still shown.
Task<void> applyMaximized(std::shared_ptr<WindowManager> windows, AliveToken::Guard guard,
                          std::function<void(bool)> apply) {
  // `windows` is taken by value, so the coroutine keeps the manager alive while it waits for the
  // answer.
  Task<bool> asking = windows->isMaximized();
  const bool maximized = co_await guarded(std::move(asking), guard);
  apply(maximized);
}

}  // namespace

DesktopWindowControls::DesktopWindowControls(std::shared_ptr<WindowManager> windowManager,
                                             std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      windowManager_(std::move(windowManager)),
      onClose_(std::move(onClose)) {
  set_name("desktop-window-controls");
  setUpButton(minimize_, "window-minimize-symbolic", 18, "Minimizar");
  setUpButton(maximize_, "window-maximize-symbolic", 16, "Maximizar");
  setUpButton(close_, "window-close-symbolic", 18, "Fechar");
  pack_start(minimize_, Gtk::PACK_SHRINK);
  pack_start(maximize_, Gtk::PACK_SHRINK);
  pack_start(close_, Gtk::PACK_SHRINK);
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(8, -1);
  pack_start(*gap, Gtk::PACK_SHRINK);

  minimize_.signal_clicked().connect([this] {
    if (windowManager_) {
      windowManager_->minimize().detach();
    }
  });
  // `maximized_` picks the request: after a maximise from outside, the event has already set it to
  // true, so the next click restores.
  maximize_.signal_clicked().connect([this] {
    if (!windowManager_) {
      return;
    }
    (maximized_ ? windowManager_->unmaximize() : windowManager_->maximize()).detach();
  });
  close_.signal_clicked().connect([this] {
    if (onClose_) {
      onClose_();
    }
  });
}

void DesktopWindowControls::on_map() {
  Gtk::Box::on_map();
  if (!windowManager_) {
    return;
  }
  // Listening starts before the question below, so a change made while the answer is on its way
  // still arrives as an event.
  maximizeEvents_ = windowManager_->listen(WindowEvent::maximize, [this] { setMaximized(true); });
  unmaximizeEvents_ =
      windowManager_->listen(WindowEvent::unmaximize, [this] { setMaximized(false); });
  auto apply = [this](bool value) {
    // An answer that comes after an unmap is dropped; the next map asks again.
    if (get_mapped()) {
      setMaximized(value);
    }
  };
  applyMaximized(windowManager_, alive_.guard(), apply).detach();
}

void DesktopWindowControls::on_unmap() {
  maximizeEvents_.cancel();
  unmaximizeEvents_.cancel();
  Gtk::Box::on_unmap();
}

void DesktopWindowControls::setMaximized(bool maximized) {
  maximized_ = maximized;
  maximize_.set_tooltip_text(maximized ? "Restaurar" : "Maximizar");
}

}  // namespace pdv
