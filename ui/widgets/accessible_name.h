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

// The toolkit names an image after its icon, in English ("Information",
// "Home", "Descending"), and a button showing only that image after it too.
// From this call on, such an image (one given no name of its own) reads in
// Portuguese instead. Once per process, after the toolkit is initialised.
void namePortugueseIcons();

}  // namespace pdv
