#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_mode.h"

namespace pdv {

// Keeps the screen's style sheet on the theme the mode and the low-end flag
// ask for, and GTK's own widgets on its matching light or dark variant. The
// system mode follows the desktop's preference, also when it changes while
// the program runs.
class ThemeController {
 public:
  explicit ThemeController(ProviderContainer& container);
  ~ThemeController();

  Brightness brightness() const { return brightness_; }

 private:
  void apply();

  ProviderContainer& container_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  ProviderSubscriptionSet watches_;
  sigc::connection desktopChanges_;
  Brightness brightness_ = Brightness::light;
};

// The theme a mode shows; the system mode follows the desktop's preference
// (DesktopThemePreference), not the application's own last choice.
Brightness brightnessOf(ThemeMode mode);

// Makes the font files delivered in assets/fonts beside the executable the
// ones text is drawn with; nothing is ever fetched. Returns the folder used.
std::string useBundledFonts();

}  // namespace pdv
