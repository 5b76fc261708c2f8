#pragma once

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "ui/motion/animation_driver.h"
#include "ui/vexi/vexi_animation_view.h"

namespace pdv {

// The waving mascot of the sign-in screens: hello once, then the idle loop
// for ever; with animations disabled both drivers stand still.
class HelloVexi : public Gtk::Box {
 public:
  static constexpr AnimationDriver::Duration kHello{2500};
  static constexpr AnimationDriver::Duration kIdle{4000};

  HelloVexi(ProviderContainer& container, Scheduler& scheduler, int size);

  VexiAnimationView& view() { return view_; }
  const AnimationDriver& hello() const { return hello_; }
  const AnimationDriver& idle() const { return idle_; }
  // Called on every change of the surroundings (also the first time).
  void surroundingsChanged();

 private:
  void redraw();

  ProviderContainer& container_;
  VexiAnimationView view_;
  AnimationDriver hello_;
  AnimationDriver idle_;
  bool helloStarted_ = false;
  bool helloFinished_ = false;
};

}  // namespace pdv
