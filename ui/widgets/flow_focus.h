#pragma once
// The keyboard in a Gtk::FlowBox of buttons, chips and headings. A flow box
// wraps each child in a place the keyboard stops on and that does nothing
// on Enter or Space, so every chip came with an idle stop before it, and a
// heading was a stop of its own. After `focusControlsOnly` the places take
// no focus (neither from Tab, arrows nor a click): Tab goes from control to
// control inside them, as in a plain box, and passes headings and texts.

#include <gtkmm.h>

namespace pdv {

void focusControlsOnly(Gtk::FlowBox& flow);

}  // namespace pdv
