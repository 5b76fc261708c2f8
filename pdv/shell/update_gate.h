#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/providers/providers.h"

namespace pdv {

class MandatoryUpdateScreen;

// Sits around everything the router shows: swaps it for the update screen
// exactly while the update controller's state blocks the interface, and
// starts the controller once the first frame is drawn.
class UpdateGate : public Gtk::Bin {
 public:
  UpdateGate(ProviderContainer& container, Gtk::Widget& child);
  ~UpdateGate() override;

  // The screen while it is shown, else null.
  MandatoryUpdateScreen* screen() { return showing_ ? screen_.get() : nullptr; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  void refresh();

  ProviderContainer& container_;
  Gtk::Widget& child_;
  std::unique_ptr<MandatoryUpdateScreen> screen_;
  bool showing_ = false;
  ProviderSubscriptionSet subscriptions_;
  sigc::connection start_;
};

}  // namespace pdv
