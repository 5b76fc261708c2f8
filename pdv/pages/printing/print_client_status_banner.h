#pragma once
// The strip at the head of the printer settings: whether the print client is
// installed, its version, an available or running update, the last install's
// failure, and the action that fits.

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "pdv/printing/print_client_banner.h"

namespace pdv {

class PrintClientStatusBanner : public Gtk::Box {
 public:
  explicit PrintClientStatusBanner(ProviderContainer& container);

  // What the banner shows now.
  const PrintClientBannerStrip& strip() const { return strip_; }
  // The strip's action button; none without an action.
  Gtk::Button* actionButton() { return action_; }

 private:
  void rebuild();
  PrintClientBannerInputs watchInputs();
  // Every visit checks installation, version and updates anew.
  void checkAgainAfterFirstFrame();
  void runInstall();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  PrintClientBannerStrip strip_;
  bool shownOnce_ = false;
  Gtk::Widget* current_ = nullptr;
  Gtk::Button* action_ = nullptr;
};

}  // namespace pdv
