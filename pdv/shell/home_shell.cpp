#include "pdv/shell/home_shell.h"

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
  show_all();
}

}  // namespace pdv
