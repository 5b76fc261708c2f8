#include "pdv/app/pdv_app.h"

#include "pdv/app/app_style_sheets.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/arrival_focus.h"
#include "pdv/shell/pdv_shell.h"
#include "pdv/shell/update_gate.h"
#include "ui/app/startup_mark.h"
#include "ui/widgets/pass_through_tooltips.h"
#include "ui/widgets/wheel_past_choices.h"

namespace pdv {

PdvApp::PdvApp(ProviderContainer& container, Scheduler& scheduler)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), theme_(container) {
  set_name("pdv-app");
  get_style_context()->add_class("pdv-root");
  letTooltipsPassThePointer();
  // The first frame needs the theme and the first screen's own sheet only
  // (each gate screen installs its own). Parsing the sheets that later
  // screens share, and setting up the wheel over choices, took a tenth of
  // the UI thread's work before the window could be shown; they follow once
  // the window has been drawn on screen. A screen built before that still
  // takes their look: GTK restyles every widget when a screen-wide sheet
  // arrives.
  firstDrawOnScreen_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        // The launcher draws the root once off-screen before it maps the
        // window: that draw is still the way to the first frame.
        if (!get_mapped()) {
          return false;
        }
        firstDrawOnScreen_.disconnect();
        // Ahead of the next redraw, so the sign-in mascot's frames do not
        // hold it back.
        afterFirstFrame_ = Glib::signal_idle().connect(
            [this] {
              installAppStyleSheets(container_);
              letWheelScrollPastChoices();
              // The start-up's last step: the frame that draws the screen
              // restyled by those sheets is the complete first screen.
              markStartupCompleteAfterNextDraw(GTK_WIDGET(gobj()));
              return false;
            },
            Glib::PRIORITY_HIGH_IDLE);
        return false;
      },
      false);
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
  afterFirstFrame_.disconnect();
  arrivalFocus_.reset();
}

}  // namespace pdv
