#include "pdv/shell/platform_drawer.h"

#include "core/logging/logger.h"
#include "pdv/shell/drawer_slide.h"

namespace pdv {

namespace {

// The overlay host puts each panel over a barrier of its own; the drawer's
// backdrop is darker than a plain panel's and is labelled for assistive
// technologies.
void restyleBackdrop(OverlayHost& host, Gtk::Widget& panel) {
  Gtk::Widget* backdrop = host.barrierOf(panel);
  if (backdrop == nullptr) {
    return;
  }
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
  auto* slide = Gtk::make_managed<DrawerSlide>(
      std::chrono::milliseconds(kPlatformDrawerTransitionMs), options.clock);
  slide->set_halign(Gtk::ALIGN_END);
  slide->set_valign(Gtk::ALIGN_FILL);
  slide->set_vexpand(true);
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("platform-drawer-panel");
  panel->get_style_context()->add_class("pdv-drawer-panel");
  panel->set_size_request(options.desktopWidth, -1);
  slide->add(*panel);
  if (Gtk::Widget* content = builder(*panel)) {
    content->set_vexpand(true);
    panel->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  }
  DialogOptions dialogOptions;
  // However it is closed (content, backdrop, Escape), the panel slides out
  // before it is removed; the caller gets its value after that.
  dialogOptions.beforeRemove = [slide](Gtk::Widget&, std::function<void()> removed) {
    slide->slideOut(std::move(removed));
  };
  Task<OverlayHost::Result> result = host->showSidePanel(slide, std::move(dialogOptions));
  restyleBackdrop(*host, *slide);
  slide->show_all();
  slide->slideIn();
  return result;
}

}  // namespace pdv
