#include "pdv/shell/platform_drawer.h"

#include "core/logging/logger.h"

namespace pdv {

namespace {

// The overlay host puts each panel over a barrier of its own, in one layer;
// the drawer's backdrop is darker than a plain panel's and is labelled for
// assistive technologies.
void restyleBackdrop(Gtk::Widget& panel) {
  auto* layer = dynamic_cast<Gtk::Overlay*>(panel.get_parent());
  if (layer == nullptr || layer->get_child() == nullptr) {
    return;
  }
  Gtk::Widget* backdrop = layer->get_child();
  auto context = backdrop->get_style_context();
  context->remove_class("pdv-side-barrier");
  context->add_class("pdv-drawer-barrier");
  backdrop->set_name("drawer-backdrop");
  if (auto accessible = backdrop->get_accessible()) {
    accessible->set_name("Dismiss");
  }
}

}  // namespace

Task<OverlayHost::Result> showPlatformDrawer(Gtk::Widget& context, PlatformDrawerBuilder builder,
                                             PlatformDrawerOptions options) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr || !builder) {
    createLogger("PlatformDrawer")->warn("No overlay host to open a drawer in");
    return ready(OverlayHost::Result{});
  }
  auto* revealer = Gtk::make_managed<Gtk::Revealer>();
  revealer->set_name("platform-drawer");
  revealer->set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_LEFT);
  revealer->set_transition_duration(kPlatformDrawerTransitionMs);
  revealer->set_halign(Gtk::ALIGN_END);
  revealer->set_valign(Gtk::ALIGN_FILL);
  revealer->set_vexpand(true);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("platform-drawer-panel");
  panel->get_style_context()->add_class("pdv-drawer-panel");
  panel->set_size_request(options.desktopWidth, -1);
  revealer->add(*panel);
  if (Gtk::Widget* content = builder(*panel)) {
    content->set_vexpand(true);
    panel->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  }
  Task<OverlayHost::Result> result = host->showSidePanel(revealer, DialogOptions{});
  restyleBackdrop(*revealer);
  revealer->show_all();
  // GTK's revealer slides with an ease-out cubic curve.
  revealer->set_reveal_child(true);
  return result;
}

}  // namespace pdv
