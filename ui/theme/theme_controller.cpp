#include "ui/theme/theme_controller.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

#include "core/logging/logger.h"
#include "ui/theme/desktop_theme_preference.h"

namespace pdv {

ThemeController::ThemeController(ProviderContainer& container)
    : container_(container),
      provider_(Gtk::CssProvider::create()),
      watches_(container, [this] { apply(); }) {
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  desktopChanges_ = DesktopThemePreference::instance().signalChanged().connect(
      [this] { container_.read(themeModeProvider.notifier()).desktopPreferenceChanged(); });
  apply();
}

ThemeController::~ThemeController() {
  desktopChanges_.disconnect();
  DesktopThemePreference::instance().restoreDesktop();
  if (auto screen = Gdk::Screen::get_default()) {
    Gtk::StyleContext::remove_provider_for_screen(screen, provider_);
  }
}

void ThemeController::apply() {
  const ThemeMode mode = watches_.watch(themeModeProvider);
  const bool lowEnd = watches_.watch(lowEndModeProvider);
  brightness_ = brightnessOf(mode);
  const bool dark = brightness_ == Brightness::dark;
  // GTK's own widgets (drop-downs and their lists, text views, radio
  // buttons, plain buttons) take their colours from its theme, not from the
  // sheet below; its dark variant keeps them from being light patches with
  // dark text on the dark pages.
  DesktopThemePreference::instance().setApplicationDark(dark);
  provider_->load_from_data(AppTheme::css(dark ? AppTheme::dark() : AppTheme::light(), lowEnd));
}

Brightness brightnessOf(ThemeMode mode) {
  bool dark = mode == ThemeMode::dark;
  if (mode == ThemeMode::system) {
    dark = DesktopThemePreference::instance().prefersDark();
  }
  return dark ? Brightness::dark : Brightness::light;
}

std::string useBundledFonts() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto dir = exe.parent_path() / "assets" / "fonts";
  if (ec || !std::filesystem::is_directory(dir)) {
    createLogger("AppTypography")->warn("Bundled fonts not found in {}", dir.string());
    return {};
  }
  if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.c_str()))) {
    createLogger("AppTypography")->warn("Bundled fonts could not be added from {}", dir.string());
  }
  // Pango caches the font configuration it started with.
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(fontMap)) {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
  }
  return dir.string();
}

}  // namespace pdv
