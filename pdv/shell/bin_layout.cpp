/*
 * Passes a host's allocation and size requests straight through to its child, adding no border or
 * padding.
 */
#include "pdv/shell/bin_layout.h"

namespace pdv {

void allocateOnlyChild(Gtk::Bin& bin, Gtk::Allocation& allocation) {
  bin.set_allocation(allocation);
  if (Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->size_allocate(allocation);
  }
}

// Zeroed first, so a host that is empty or whose child is hidden asks for no width.
void onlyChildWidth(const Gtk::Bin& bin, int& minimum, int& natural) {
  minimum = natural = 0;
  if (const Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
  }
}

void onlyChildHeight(const Gtk::Bin& bin, int& minimum, int& natural) {
  minimum = natural = 0;
  if (const Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->get_preferred_height(minimum, natural);
  }
}

}  // namespace pdv
