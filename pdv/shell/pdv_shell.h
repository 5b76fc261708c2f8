#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"

namespace pdv {

// The invisible host around everything the router shows: it follows the
// operator's session (restore, sync connection, resets, orderly exit). It
// shows its child unchanged; the session work joins it with the session
// feature.
class PdvShell : public Gtk::Bin {
 public:
  PdvShell(ProviderContainer& container, Gtk::Widget& child);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  ProviderContainer& container_;
};

}  // namespace pdv
