#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "pdv/shell/app_sidebar.h"

namespace pdv {

// The frame of the signed-in area: the navigation rail beside the current
// section's navigator, which takes the remaining width. The avatar leads to
// the profile section, keeping where that section was.
class HomeShell : public Gtk::Box {
 public:
  HomeShell(ProviderContainer& container, Router& router, Gtk::Widget& branches);

  AppSidebar& sidebar() { return sidebar_; }

 private:
  AppSidebar sidebar_;
};

}  // namespace pdv
