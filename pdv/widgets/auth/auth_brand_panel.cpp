/*
 * Builds the branding column of the sign-in screens from a mascot or logo, a tagline and a
 * wordmark that follows the theme. Pictures go through setAssetImage, which resolves them against
 * the asset directory. The wordmark subscribes to the theme while drawing itself, and a change of
 * theme runs the same drawing method again.
 */
#include "pdv/widgets/auth/auth_brand_panel.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "ui/assets/asset_directory.h"
#include "ui/theme/theme_controller.h"

namespace pdv {

void setAssetImage(ProviderContainer& container, Gtk::Image& image, const std::string& assetPath,
                   int height) {
  const std::string prefix = "assets/";
  // The "assets/" prefix is dropped because the directory provider's path takes its place; a path
  // without it is used unchanged.
  const auto relative =
      assetPath.rfind(prefix, 0) == 0 ? assetPath.substr(prefix.size()) : assetPath;
  const auto file = container.read(assetDirectoryProvider) / relative;
  try {
    const int scale = std::max(1, image.get_scale_factor());
    // Loaded at device pixels and then tagged with the scale, so it stays sharp: height 44 at
    // scale 2 loads 88 rows and still occupies 44. The width of -1 follows the aspect ratio.
    auto pixbuf = Gdk::Pixbuf::create_from_file(file.string(), -1, height * scale, true);
    auto surface = Gdk::Cairo::create_surface_from_pixbuf(pixbuf, scale);
    image.set(surface);
  } catch (const Glib::Error& error) {
    createLogger("AuthBrandPanel")->warn("Image {} could not be loaded", assetPath);
  }
  // Also runs after a failed load, so the row keeps its height and the layout does not shift.
  image.set_size_request(-1, height);
}

BrandWordmark::BrandWordmark(ProviderContainer& container, int taglineGap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, taglineGap),
      container_(container),
      watches_(container, [this] { showWordmark(); }) {
  tagline_.set_text(kTagline);
  tagline_.set_justify(Gtk::JUSTIFY_CENTER);
  tagline_.get_style_context()->add_class("title-medium");
  pack_start(tagline_, false, false);
  showWordmark();
  pack_start(wordmark_, false, false);
}

void BrandWordmark::showWordmark() {
  // Reading through watches_ rather than container_ is what registers the callback; a plain read
  // would leave the old lettering after a theme change.
  const bool dark = brightnessOf(watches_.watch(themeModeProvider)) == Brightness::dark;
  setAssetImage(container_, wordmark_,
                dark ? "assets/logo_text.png" : "assets/logo_text_light.png", 44);
}

AuthBrandPanel::AuthBrandPanel(ProviderContainer& container, Scheduler& scheduler, bool showMascot)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), wordmark_(container, 4) {
  set_name("auth-brand-panel");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  if (showMascot) {
    // The mascot exists only in this branch, so mascot() returns null when the logo is shown.
    mascot_ = std::make_unique<HelloVexi>(container, scheduler, 256);
    pack_start(*mascot_, false, false);
  } else {
    setAssetImage(container, logo_, "assets/logo.png", 160);
    pack_start(logo_, false, false);
  }
  wordmark_.set_margin_top(8);
  pack_start(wordmark_, false, false);
}

}  // namespace pdv
