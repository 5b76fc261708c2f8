#pragma once
// Keeping the keyboard's focus where the operator works when the screen
// changes under it: a widget that goes (a rebuilt row, a closed step)
// takes the focus with it, and the window then has none; the next Tab
// would start again at the top of the window.

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// The window's focus is on `widget` or inside it.
bool holdsFocus(Gtk::Widget& widget);

// The window of `inWindow` has its focus on nothing, or on a widget the
// operator no longer sees (hidden, on a page kept under another, on its
// way out) or cannot use.
bool focusLost(Gtk::Widget& inWindow);

// Once `owner` is laid out on screen (after this turn of the main loop):
// the focus goes to `target()`, or into it in Tab's order when it does not
// take the focus itself, provided the focus is still where it was when
// this was asked, or lost. Nothing happens when `owner` went meanwhile or
// the target is none or not on screen.
void focusSoon(Gtk::Widget& owner, std::function<Gtk::Widget*()> target);

// Once the screen has settled after an action (a panel closed, a list
// rebuilt): when the window's focus is lost by then, it goes into
// `target`, the control the operator worked from.
void regainFocusSoon(Gtk::Widget& target);

// Where the focus is inside an area whose content is about to be made
// again: the focused control's widget name and its place among the area's
// controls in Tab's order (a drop-down counts as one control).
struct FocusMark {
  std::string name;
  std::size_t place = 0;
};
std::optional<FocusMark> markFocus(Gtk::Widget& area);
// After the content was made again: the focus goes to the control of that
// name (a name shared by several: the first), else to the one now at that
// place, else nowhere.
void restoreFocus(Gtk::Widget& area, const FocusMark& mark);

// Into `area` in Tab's order: its first control, or `area` itself when it
// takes the focus. False when nothing in it can.
bool focusInto(Gtk::Widget& area);

// Tab and Shift+Tab through `parts` of `self` in that order (backwards for
// Shift+Tab) instead of their places on screen, from the part holding the
// focus on: a frame whose close control stands above its content reaches
// it after the content. Null parts and hidden ones are passed over.
bool focusThroughParts(Gtk::Container& self, std::vector<Gtk::Widget*> parts,
                       Gtk::DirectionType direction);

}  // namespace pdv
