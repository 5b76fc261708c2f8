#pragma once

namespace pdv {

// Lets the mouse wheel over a dropdown or a number field that does not have
// the keyboard focus scroll whatever holds it, instead of changing its value.
// GTK turns a wheel step over such a control into a new choice, so an
// operator scrolling a long page changed whichever setting passed under the
// pointer without noticing. A control the operator is working in (it has
// the focus) still takes the wheel. Installed once for every dropdown
// (Gtk::ComboBox and its kinds) and spin button of the process; later calls
// do nothing.
void letWheelScrollPastChoices();

}  // namespace pdv
