#pragma once

#include <gtkmm.h>

namespace pdv {

// For a widget kept out of its parent's show_all (no-show-all set) and shown
// only when needed: shows it with everything inside it. GTK's own show_all
// does nothing at all on such a widget, not even showing the widget itself.
// The widget stays out of later show_all calls of its parents.
void showWithContent(Gtk::Widget& widget);

}  // namespace pdv
