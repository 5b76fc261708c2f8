/*
 * Picks the light or dark theme from the current mode and builds small managed widgets with their
 * own styles. The mode is read and not watched, so a widget made here keeps its colours until its
 * owner builds or styles it again.
 */
#include "pdv/pages/board/board_style.h"

#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/padded_event_box.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

bool boardDark(ProviderContainer& container) {
  return brightnessOf(container.read(themeModeProvider)) == Brightness::dark;
}

const ThemeData& boardTheme(ProviderContainer& container) {
  // Both themes are made on the first call and kept for the whole run, so a returned reference
  // stays valid after the mode changes.
  static const ThemeData light = AppTheme::light();
  static const ThemeData dark = AppTheme::dark();
  return boardDark(container) ? dark : light;
}

Gtk::Label* boardLabel(const std::string& text, std::initializer_list<const char*> classes,
                       const std::string& css) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  for (const char* name : classes) {
    label->get_style_context()->add_class(name);
  }
  if (!css.empty()) {
    // `css` holds declarations only: "color: red;" becomes "label { color: red; }".
    setWidgetStyle(*label, "label { " + css + " }");
  }
  return label;
}

Gtk::Image* boardIcon(const std::string& iconName, int pixelSize, const std::string& colour) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  // The pixel size overrides the nominal button size given just above.
  image->set_pixel_size(pixelSize);
  if (!colour.empty()) {
    setWidgetStyle(*image, "image { color: " + colour + "; }");
  }
  return image;
}

Gtk::Widget* boardCountPill(const std::string& text, Argb colour, int backgroundPercent) {
  // Passing `colour` twice draws the number in full colour over its own tint.
  return boardCountPill(text, colour, backgroundPercent, colour);
}

Gtk::Widget* boardCountPill(const std::string& text, Argb colour, int backgroundPercent,
                            Argb textColour) {
  auto* pill = Gtk::make_managed<PaddedEventBox>();
  setWidgetStyle(*pill, "* { background-color: " + argbToCss(colour, backgroundPercent) +
                            "; border-radius: 9999px; padding: 1px 8px; }");
  Gtk::Label* label =
      boardLabel(text, {"label-small", "bold"}, "color: " + argbToCss(textColour) + ";");
  pill->add(*label);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

}  // namespace pdv
