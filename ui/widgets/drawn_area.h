#pragma once
// Drawn-only pieces laid in or over a control (a dot on an icon, an outline
// around a button, a picture in a row that opens on a click): the pointer
// reaches the control as if they were not there.
//
// GDK hands a click to the innermost window under the pointer and from there
// up that window's parents, never sideways. A drawing area has a window of
// its own by default, and a button's or an event box's input window is a
// sibling of it, so a click on the drawing went past the control to whatever
// lay beneath both.

#include <gtkmm.h>

namespace pdv {

// A drawing area without a window of its own: it draws into its parent's
// and takes no pointer events, so they go to the control around or beneath
// it. Not for areas that handle the pointer themselves (a map, a zoomable
// picture).
class DrawnArea : public Gtk::DrawingArea {
 public:
  DrawnArea();
};

// Lays a drawn-only `layer` (a bar, a badge, a dot, an outline) over the
// child of `overlay`. GtkOverlay gives every layer an input window of its
// own, which would take the clicks and the tooltip from the control beneath;
// a decoration's lets the pointer through.
void addDecoration(Gtk::Overlay& overlay, Gtk::Widget& layer);

}  // namespace pdv
