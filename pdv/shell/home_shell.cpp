#include "pdv/shell/home_shell.h"

#include "ui/toast/toast_overlay.h"

namespace pdv {

namespace {

constexpr std::size_t kProfileBranch = 6;

AppSidebarOptions railOptions(Router& router) {
  AppSidebarOptions options;
  options.withNavigationShell = true;
  Router* r = &router;
  options.onMenu = [r] { r->goBranch(kProfileBranch).detach(); };
  return options;
}

}  // namespace

HomeShell::HomeShell(ProviderContainer& container, Router& router, Gtk::Widget& branches)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), sidebar_(container, railOptions(router)) {
  set_name("home-shell");
  pack_start(sidebar_, Gtk::PACK_SHRINK);
  pack_start(branches, Gtk::PACK_EXPAND_WIDGET);
  // The rail's store status, theme switch and avatar sit in the bottom-left
  // corner, where the toasts would otherwise land.
  container.read(toastClearanceProvider)->keepRightOf(sidebar_);
  show_all();
}

}  // namespace pdv
