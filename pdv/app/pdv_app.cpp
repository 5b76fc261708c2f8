#include "pdv/app/pdv_app.h"

#include "pdv/app/app_style_sheets.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/pdv_shell.h"
#include "pdv/shell/update_gate.h"
#include "ui/widgets/pass_through_tooltips.h"
#include "ui/widgets/wheel_past_choices.h"

namespace pdv {

PdvApp::PdvApp(ProviderContainer& container, Scheduler& scheduler)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), theme_(container) {
  set_name("pdv-app");
  get_style_context()->add_class("pdv-root");
  installAppStyleSheets(container_);
  letTooltipsPassThePointer();
  letWheelScrollPastChoices();
  router_ = container_.read(appRouterProvider);
  routerView_ = std::make_unique<RouterView>(*router_);
  updateGate_ = std::make_unique<UpdateGate>(container_, *routerView_);
  overlays_ = std::make_unique<OverlayHost>(container_, scheduler);
  overlays_->setPages(*updateGate_);
  shell_ = std::make_unique<PdvShell>(container_, *overlays_);
  pack_start(*shell_, true, true);
  show_all();
}

PdvApp::~PdvApp() = default;

}  // namespace pdv
