/*
 * Builds a static, centred message page whose one action is to end the session through the gate
 * actions.
 */
#include "pdv/pages/workspace/no_stores_screen.h"

#include "pdv/session/gate_session_actions.h"

namespace pdv {

NoStoresScreen::NoStoresScreen(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("no-stores-screen");
  get_style_context()->add_class("pdv-page");
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  icon_.set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon_.set_pixel_size(64);
  icon_.get_style_context()->add_class("pdv-auth-error");
  column_.pack_start(icon_, false, false);
  title_.get_style_context()->add_class("title-large");
  column_.pack_start(title_, false, false);
  text_.get_style_context()->add_class("pdv-outline-text");
  column_.pack_start(text_, false, false);
  exit_.get_style_context()->add_class("pdv-filled");
  exit_.set_halign(Gtk::ALIGN_CENTER);
  // The handler keeps a reference to the container, so the container must outlive this screen. The
  // actions are looked up at click time, and detach() lets the logout run on without the handler
  // waiting for it.
  exit_.signal_clicked().connect(
      [&container] { container.read(gateSessionActionsProvider)->logout().detach(); });
  column_.pack_start(exit_, false, false);
  pack_start(column_, true, true);
  show_all();
}

}  // namespace pdv
