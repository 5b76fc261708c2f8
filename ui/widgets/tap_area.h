#pragma once

#include <gtkmm.h>

#include <functional>

namespace pdv {

// Makes a click of the first button on `area` call `onTap`, for a card or a
// row that opens something when tapped and holds controls of its own (the
// quick-action buttons of an order card, a remove button).
//
// GTK passes the press and the release of a click on a child button on to
// every widget around it, after the button has run its own action; a plain
// release handler on the card therefore also runs the card's tap. Here a
// click counts as the card's only when it went down on the card outside its
// controls, came up on it outside its controls, and the pointer is still
// over the card when it comes up. A drag started from the card (it is a drag
// source) is no tap either.
void connectTap(Gtk::Widget& area, std::function<void()> onTap);

// As connectTap, and `area` is a control of the keyboard and of a screen
// reader too, read as a push button named `name` (setTapName changes it):
// - Tab stops on the area before the controls it holds, Shift+Tab after
//   them; an arrow key moves from the area (or a control of it) to the
//   next card or control that way, as between buttons;
// - Enter, Space and the keypad's Enter on the area run `onTap`;
// - focused from the keyboard it draws a ring in the accent colour, its
//   corners rounded by `ringRadius` as the card's are.
void connectTapControl(Gtk::Widget& area, const Glib::ustring& name, std::function<void()> onTap,
                       double ringRadius = 12);
void setTapName(Gtk::Widget& area, const Glib::ustring& name);

// Only the focus and the keyboard of connectTapControl, for an area whose
// pointer taps are handled elsewhere: Enter and Space run `onActivate`.
void makeTapFocusable(Gtk::Widget& area, std::function<void()> onActivate,
                      double ringRadius = 12);

}  // namespace pdv
