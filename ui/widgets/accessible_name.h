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

// What assistive technology reads of the toolkit's widgets, from this call
// on (once per process, after the toolkit is initialised and before any
// window): an image is decoration unless it was given a name of its own (the
// toolkit would read its icon's id or a stock label such as "Início"); a
// button showing only a common icon, given no name, reads what the icon
// stands for, in Portuguese ("Fechar", "Adicionar"); an entry's icon reads its
// tooltip or nothing; and the states of accessible_roles.h are told.
void installAccessibilityPolicies();

}  // namespace pdv
