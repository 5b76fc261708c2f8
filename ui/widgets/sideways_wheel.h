#pragma once
// A strip that scrolls only sideways (a row of chips) moves with the mouse
// wheel too. GTK gives a vertical wheel step to the vertical scrollbar, which
// such a strip does not have, so the wheel over it did nothing and the
// chips past its edge could only be reached by dragging its thin bar.

#include <gtkmm.h>

namespace pdv {

// A vertical wheel step over `strip` scrolls it sideways, down and right
// alike, by the step GTK gives a wheel; a sideways step keeps GTK's own
// handling. While the strip has nothing to scroll, the wheel goes on to what
// holds it.
void letWheelScrollSideways(Gtk::ScrolledWindow& strip);

}  // namespace pdv
