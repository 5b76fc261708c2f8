#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "ui/overlay/overlay_host.h"
#include "ui/router/router_view.h"
#include "ui/theme/theme_controller.h"

namespace pdv {

class ArrivalFocus;
class PdvShell;
class UpdateGate;

// The root screen: the theme, and the router's output wrapped once, outermost
// first, in the session shell, the overlay host (toasts over everything) and
// the update gate, so the shell outlives page changes.
class PdvApp : public Gtk::Box {
 public:
  static constexpr const char* kTitle = "Corvel PDV";

  PdvApp(ProviderContainer& container, Scheduler& scheduler);
  ~PdvApp() override;

  ProviderContainer& container() { return container_; }
  OverlayHost& overlays() { return *overlays_; }
  RouterView& routerView() { return *routerView_; }
  ThemeController& theme() { return theme_; }

 private:
  ProviderContainer& container_;
  ThemeController theme_;
  std::shared_ptr<Router> router_;
  std::unique_ptr<RouterView> routerView_;
  std::unique_ptr<ArrivalFocus> arrivalFocus_;
  std::unique_ptr<UpdateGate> updateGate_;
  std::unique_ptr<OverlayHost> overlays_;
  std::unique_ptr<PdvShell> shell_;
};

}  // namespace pdv
