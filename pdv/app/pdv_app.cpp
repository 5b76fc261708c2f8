#include "pdv/app/pdv_app.h"

#include "pdv/app/app_style_sheets.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/arrival_focus.h"
#include "pdv/shell/pdv_shell.h"
#include "pdv/shell/update_gate.h"
#include "ui/widgets/pass_through_tooltips.h"
#include "ui/widgets/wheel_past_choices.h"

namespace pdv {

PdvApp::PdvApp(ProviderContainer& container, Scheduler& scheduler)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), theme_(container) {
  set_name("pdv-app");
  get_style_context()->add_class("pdv-root");
  letTooltipsPassThePointer();
  // Every sheet the screens share is in place before the first widget of the
  // tree exists, so GTK styles each widget once. Installed after the first
  // frame instead, the sheets made GTK restyle and repaint the whole screen
  // once more before the operator had it complete.
  installAppStyleSheets(container_);
  letWheelScrollPastChoices();
  router_ = container_.read(appRouterProvider);
  routerView_ = std::make_unique<RouterView>(*router_);
  arrivalFocus_ = std::make_unique<ArrivalFocus>(*routerView_);
  updateGate_ = std::make_unique<UpdateGate>(container_, *routerView_);
  overlays_ = std::make_unique<OverlayHost>(container_, scheduler);
  overlays_->setPages(*updateGate_);
  shell_ = std::make_unique<PdvShell>(container_, *overlays_);
  pack_start(*shell_, true, true);
  show_all();
}

PdvApp::~PdvApp() {
  arrivalFocus_.reset();
}

}  // namespace pdv
