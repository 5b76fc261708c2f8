#pragma once
// The order editor's style sheet (tab strip, side panels, catalog cards,
// banners): one CSS provider per container above the theme's, loaded again
// whenever the theme mode changes.

#include <gtkmm.h>

#include <initializer_list>
#include <string>

#include "base/providers/providers.h"
#include "ui/theme/app_theme.h"

namespace pdv {

// The editor's rules for a theme.
std::string editorCss(const ThemeData& theme);

// Installs the editor's style sheet (and the chrome's, whose colour classes
// the editor uses) for `container`.
void ensureEditorStyle(ProviderContainer& container);

// A managed label with the given style classes, aligned to the start.
Gtk::Label* editorLabel(const std::string& text, std::initializer_list<const char*> classes = {});

// A flat icon button with a tooltip.
Gtk::Button* editorIconButton(const std::string& iconName, const std::string& tooltip,
                              int pixelSize = 20);

}  // namespace pdv
