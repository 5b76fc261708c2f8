#pragma once
// What a control tells assistive technology beyond what GTK knows of it:
// a push button that stands for a choice is read as a toggle or a radio
// button, checked while chosen; the tile of the current section is
// selected; a field is read by the visible label above or beside it.
// The widget keeps its class, look and pointer behaviour.

#include <atk/atk.h>
#include <gtkmm.h>

#include "ui/widgets/accessible_roles.h"  // labelField

namespace pdv {

// Reads `widget` as `role` (ATK_ROLE_TOGGLE_BUTTON, ATK_ROLE_RADIO_BUTTON …).
void setAccessibleRole(Gtk::Widget& widget, AtkRole role);

// The widget can be checked, and is while `checked`: a screen reader says
// "pressed" of a toggle and "selected" of a radio button. A change is
// announced to a screen reader that has the widget in focus.
void setAccessibleChecked(Gtk::Widget& widget, bool checked);

// The widget can be selected, and is while `selected`.
void setAccessibleSelected(Gtk::Widget& widget, bool selected);

// A field with no label beside it (a search box) is read by its hint, the
// only text it shows while empty: "Buscar produtos...".
void nameFieldByHint(Gtk::Entry& field);

}  // namespace pdv
