#pragma once

#include <gtkmm.h>

#include <memory>

#include "base/providers/providers.h"

namespace pdv {

class MandatoryUpdateScreen;

// Sits around everything the router shows: swaps it for the update screen
// exactly while the update controller's state blocks the interface. Once the
// first frame is drawn it starts the update controller and creates the
// store-update controller, whose resume handler it calls whenever the
// application comes back to the foreground.
class UpdateGate : public Gtk::Bin {
 public:
  UpdateGate(ProviderContainer& container, Gtk::Widget& child);
  ~UpdateGate() override;

  // The screen while it is shown, else null.
  MandatoryUpdateScreen* screen() { return showing_ ? screen_.get() : nullptr; }
  // The controllers were started (after the first frame).
  bool started() const { return started_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void refresh();
  void startControllers();

  ProviderContainer& container_;
  Gtk::Widget& child_;
  std::unique_ptr<MandatoryUpdateScreen> screen_;
  bool showing_ = false;
  ProviderSubscriptionSet subscriptions_;
  sigc::connection start_;
  bool started_ = false;
  ProviderSubscription lifecycle_;
};

}  // namespace pdv
