#pragma once
// Draws the eye to a control: while active, the child fades to 35 % and back
// (1100 ms each way, ease-in-out), over and over.

#include <gtkmm.h>

#include <memory>

#include "base/time/scheduler.h"
#include "ui/motion/animation_driver.h"

namespace pdv {

// The child's opacity at `phase` (0–1) of one full fade out and back.
double attentionPulseOpacity(double phase);

class AttentionPulse : public Gtk::Box {
 public:
  static constexpr std::chrono::milliseconds kHalfCycle{1100};

  AttentionPulse(Scheduler& scheduler, bool active, Gtk::Widget& child);

  // Off stops at once with the child fully opaque; on restarts the pulse.
  void setActive(bool active);
  bool active() const { return active_; }
  bool animating() const { return driver_.isAnimating(); }

 private:
  void apply();

  bool active_;
  AnimationDriver driver_;
  Gtk::Widget& child_;
};

}  // namespace pdv
