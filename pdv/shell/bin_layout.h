#pragma once

#include <gtkmm.h>

namespace pdv {

// The layout of an invisible Gtk::Bin host: its only child gets the whole
// allocation and decides the size.
void allocateOnlyChild(Gtk::Bin& bin, Gtk::Allocation& allocation);
void onlyChildWidth(const Gtk::Bin& bin, int& minimum, int& natural);
void onlyChildHeight(const Gtk::Bin& bin, int& minimum, int& natural);

}  // namespace pdv
