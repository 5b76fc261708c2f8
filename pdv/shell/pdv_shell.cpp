#include "pdv/shell/pdv_shell.h"

namespace pdv {

namespace {

// A Gtk::Bin gives its only child the whole allocation.
void allocateChild(Gtk::Bin& bin, Gtk::Allocation& allocation) {
  bin.set_allocation(allocation);
  if (Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->size_allocate(allocation);
  }
}

void childWidth(const Gtk::Bin& bin, int& minimum, int& natural) {
  minimum = natural = 0;
  if (const Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
  }
}

void childHeight(const Gtk::Bin& bin, int& minimum, int& natural) {
  minimum = natural = 0;
  if (const Gtk::Widget* child = bin.get_child(); child && child->get_visible()) {
    child->get_preferred_height(minimum, natural);
  }
}

}  // namespace

PdvShell::PdvShell(ProviderContainer& container, Gtk::Widget& child) : container_(container) {
  set_name("pdv-shell");
  set_has_window(false);
  add(child);
}

void PdvShell::on_size_allocate(Gtk::Allocation& allocation) {
  allocateChild(*this, allocation);
}
void PdvShell::get_preferred_width_vfunc(int& minimum, int& natural) const {
  childWidth(*this, minimum, natural);
}
void PdvShell::get_preferred_height_vfunc(int& minimum, int& natural) const {
  childHeight(*this, minimum, natural);
}

UpdateGate::UpdateGate(Gtk::Widget& child) {
  set_name("update-gate");
  set_has_window(false);
  add(child);
}

void UpdateGate::on_size_allocate(Gtk::Allocation& allocation) {
  allocateChild(*this, allocation);
}
void UpdateGate::get_preferred_width_vfunc(int& minimum, int& natural) const {
  childWidth(*this, minimum, natural);
}
void UpdateGate::get_preferred_height_vfunc(int& minimum, int& natural) const {
  childHeight(*this, minimum, natural);
}

}  // namespace pdv
