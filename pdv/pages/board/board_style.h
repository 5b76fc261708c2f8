#pragma once
// Small pieces every view of the orders board draws with: the theme's
// colours of the moment, labels and icons.

#include <gtkmm.h>

#include <string>

#include "base/providers/providers.h"
#include "core/theme/app_palette.h"
#include "ui/theme/app_theme.h"

namespace pdv {

// The theme the board draws with now (light or dark).
const ThemeData& boardTheme(ProviderContainer& container);
bool boardDark(ProviderContainer& container);

// A managed label aligned to the start with the given style classes; `css`
// (when not empty) is its own "label { … }" body.
Gtk::Label* boardLabel(const std::string& text, std::initializer_list<const char*> classes = {},
                       const std::string& css = {});
Gtk::Image* boardIcon(const std::string& iconName, int pixelSize, const std::string& colour = {});
// A pill with a number, in `colour` on that colour at `backgroundPercent`.
Gtk::Widget* boardCountPill(const std::string& text, Argb colour, int backgroundPercent);
// The same with the number in `textColour`.
Gtk::Widget* boardCountPill(const std::string& text, Argb colour, int backgroundPercent,
                            Argb textColour);

}  // namespace pdv
