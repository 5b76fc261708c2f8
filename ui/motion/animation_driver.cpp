/*
 * Moves a value linearly towards a target with a chain of one-shot timers. start arms the first;
 * each tick then advances the value by the time elapsed, arms the next unless the run is over, and
 * calls the callbacks. The pending timer is also what marks a run as active.
 */
#include "ui/motion/animation_driver.h"

#include <algorithm>

namespace pdv {

// A duration of zero or less becomes one frame, so tick never divides by zero.
AnimationDriver::AnimationDriver(Scheduler& scheduler, Duration duration)
    : scheduler_(scheduler), duration_(duration.count() > 0 ? duration : kFrame) {}

void AnimationDriver::setValue(double value) {
  stop();
  value_ = std::clamp(value, 0.0, 1.0);
  if (onChanged) {
    onChanged();
  }
}

void AnimationDriver::forward(std::optional<double> from) {
  if (from) {
    value_ = std::clamp(*from, 0.0, 1.0);
  }
  start(1.0, false);
}

void AnimationDriver::animateTo(double target) {
  start(std::clamp(target, 0.0, 1.0), false);
}

void AnimationDriver::repeat() {
  start(1.0, true);
}

void AnimationDriver::stop() {
  timer_.cancel();
  repeating_ = false;
}

void AnimationDriver::start(double target, bool repeating) {
  target_ = target;
  repeating_ = repeating;
  // A run already under way keeps its timer, last tick time and interval; only the target and the
  // repeat flag change.
  if (!timer_.active()) {
    lastTick_ = scheduler_.now();
    interval_ = kFrame;
    scheduleTick();
  }
  if (onChanged) {
    onChanged();
  }
}

void AnimationDriver::scheduleTick() {
  due_ = scheduler_.now() + interval_;
  timer_ = scheduler_.after(interval_, [this] { tick(); });
}

void AnimationDriver::tick() {
  const Scheduler::TimePoint now = scheduler_.now();
  const auto late = now - due_;
  // Lateness under 8 ms is tolerated. From a 16 ms interval, a tick 20 ms late gives max(32, 40) =
  // 40; punctual ticks then bring it to 20 and back to 16.
  if (late >= kFrame / 2) {
    const auto backOff =
        std::max(interval_ * 2, std::chrono::ceil<Duration>(late) * 2);
    interval_ = std::min(kSlowestFrame, backOff);
  } else if (interval_ > kFrame) {
    interval_ = std::max(kFrame, interval_ / 2);
  }
  const double step = std::chrono::duration<double>(now - lastTick_).count() /
                      std::chrono::duration<double>(duration_).count();
  lastTick_ = now;

  bool finished = false;
  if (value_ < target_) {
    value_ = std::min(target_, value_ + step);
  } else {
    value_ = std::max(target_, value_ - step);
  }
  // Exact comparison works because min and max above return target_ itself once the step reaches
  // it.
  if (value_ == target_) {
    if (repeating_) {
      value_ = 0;
    } else {
      finished = true;
    }
  }
  // Armed before the callbacks: they may ask isAnimating(), stop the run or
  // start another.
  if (!finished) {
    scheduleTick();
  }
  // Either callback may restart or destroy other drivers; this one stays
  // valid because its owner outlives its callbacks.
  if (onChanged) {
    onChanged();
  }
  if (finished && onFinished) {
    onFinished();
  }
}

// Half way through the time this gives 0.875, where easeInCubic gives 0.125.
double easeOutCubic(double t) {
  const double u = 1 - t;
  return 1 - u * u * u;
}

double easeInCubic(double t) {
  return t * t * t;
}

}  // namespace pdv
