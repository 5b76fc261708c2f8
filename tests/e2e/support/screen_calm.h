#pragma once
// Waiting, by what the screen itself shows, until a drawing of it holds only
// what the page shows for itself: no toast over it, no tooltip over it, no
// transition under way (a page cross-fade or slide, a revealer, a side
// panel or drawer sliding, a colour still easing after a change of theme or
// of hover). What moves without GTK telling (its CSS transitions, a fade or
// a pulse a widget paints on its own) is seen in the drawing: the areas a
// contrast measurement reads are the same on three frames in a row, each
// drawn after the one before was painted.

#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/main_loop_pump.h"

namespace pdv::test {

// What stands over `root` or moves in its window now, in words ("a toast:
// Caixa aberto", "a page transition"); empty when nothing does.
std::string passingOver(Gtk::Widget& root);

// What moves in `root`'s window now: a page transition, a revealer, a side
// panel sliding; empty when nothing does.
std::string movingIn(Gtk::Widget& root);

// Moves the real pointer to a resting place of `root`'s window where it
// rests on no control, no tooltip and nothing a measurement reads, so no
// hover colour or tooltip depends on where the last press left it. Stays
// where it is when the window has no such place.
void parkPointer(Gtk::Widget& root);

// Runs the main loop until the widget `root()` finds is calm as above (it
// is looked up again on every round: a change of theme may rebuild it).
// False after `guard` (a hang), with what was still going on in `why`.
bool waitUntilCalm(const std::function<Gtk::Widget*()>& root, std::string* why = nullptr,
                   std::chrono::milliseconds guard = kHangGuard);

}  // namespace pdv::test
