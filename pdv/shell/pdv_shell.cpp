#include "pdv/shell/pdv_shell.h"

#include "pdv/shell/bin_layout.h"

namespace pdv {

PdvShell::PdvShell(ProviderContainer& container, Gtk::Widget& child) : container_(container) {
  set_name("pdv-shell");
  set_has_window(false);
  add(child);
}

void PdvShell::on_size_allocate(Gtk::Allocation& allocation) {
  allocateOnlyChild(*this, allocation);
}
void PdvShell::get_preferred_width_vfunc(int& minimum, int& natural) const {
  onlyChildWidth(*this, minimum, natural);
}
void PdvShell::get_preferred_height_vfunc(int& minimum, int& natural) const {
  onlyChildHeight(*this, minimum, natural);
}

}  // namespace pdv
