#pragma once

#include <gtkmm.h>

namespace pdv {

// Names `widget` for assistive technology. Without a name of its own, a
// button whose only child is an image is read by its icon's name, in
// English ("Close", "Add", "Descending"), or not at all.
void setAccessibleName(Gtk::Widget& widget, const Glib::ustring& name);

// Gives an icon-only control its tooltip and reads that text as the
// control's name, also after a later change of the tooltip (a maximize
// button that becomes "Restaurar").
void setIconTooltip(Gtk::Widget& widget, const Glib::ustring& tooltip);

}  // namespace pdv
