#pragma once

#include <gtkmm.h>

#include <string>

namespace pdv {

// Gives `widget` its own style rules (a whole CSS text whose selectors match
// the widget's node, e.g. "box { … }" or "* { … }"). A later call replaces
// the earlier rules instead of stacking providers on the widget.
void setWidgetStyle(Gtk::Widget& widget, const std::string& css);

}  // namespace pdv
