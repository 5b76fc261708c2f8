#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "pdv/widgets/auth/hello_vexi.h"

namespace pdv {

// The tagline and the wordmark of the current theme (44 high), as the
// brand panel and the sync screen show them. The wordmark follows a change
// of theme while it is shown: the light theme's dark lettering vanishes on
// the dark theme's card.
class BrandWordmark : public Gtk::Box {
 public:
  static constexpr const char* kTagline = "Gestor de Pedidos";

  explicit BrandWordmark(ProviderContainer& container, int taglineGap = 4);
  Gtk::Label& tagline() { return tagline_; }
  Gtk::Image& wordmark() { return wordmark_; }

 private:
  void showWordmark();

  ProviderContainer& container_;
  Gtk::Label tagline_;
  Gtk::Image wordmark_;
  ProviderSubscriptionSet watches_;
};

// The brand panel of the sign-in screens: the waving mascot (or the logo),
// the tagline and the wordmark, only as tall as its content.
class AuthBrandPanel : public Gtk::Box {
 public:
  AuthBrandPanel(ProviderContainer& container, Scheduler& scheduler, bool showMascot);

  HelloVexi* mascot() { return mascot_.get(); }
  Gtk::Label& tagline() { return wordmark_.tagline(); }

 private:
  std::unique_ptr<HelloVexi> mascot_;
  Gtk::Image logo_;
  BrandWordmark wordmark_;
};

// An image of the asset folder scaled to `height` logical pixels, fitted.
void setAssetImage(ProviderContainer& container, Gtk::Image& image, const std::string& assetPath,
                   int height);

}  // namespace pdv
