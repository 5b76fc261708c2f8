/*
 * Fades a child out and back by turning the driver's looping value into an opacity. With
 * animations disabled the child stays opaque, though active() still reports true.
 */
#include "ui/widgets/attention_pulse.h"

#include <algorithm>
#include <cmath>

#include "ui/motion/reduced_motion.h"

namespace pdv {

namespace {

double easeInOutCubic(double t) {
  return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

}  // namespace

double attentionPulseOpacity(double phase) {
  // Folds the phase into a rise and a fall: 0.25 gives 0.5, eased 0.5, opacity 0.675; 0.5 gives
  // the lowest, 0.35.
  const double half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
  return 1.0 - 0.65 * easeInOutCubic(std::clamp(half, 0.0, 1.0));
}

AttentionPulse::AttentionPulse(Scheduler& scheduler, bool active, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      active_(active),
      driver_(scheduler, kHalfCycle * 2),
      child_(child) {
  pack_start(child_, true, true);
  driver_.onChanged = [this] {
    child_.set_opacity(active_ ? attentionPulseOpacity(driver_.value()) : 1.0);
  };
  apply();
}

void AttentionPulse::setActive(bool active) {
  if (active == active_) {
    return;
  }
  active_ = active;
  apply();
}

void AttentionPulse::apply() {
  if (active_ && !animationsDisabled()) {
    driver_.setValue(0);
    driver_.repeat();
  } else {
    driver_.stop();
    driver_.setValue(0);
    // Set directly, so full opacity does not hang on the driver reporting a change.
    child_.set_opacity(1.0);
  }
}

}  // namespace pdv
