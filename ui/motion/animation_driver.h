#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "base/time/scheduler.h"

namespace pdv {

// A value from 0 to 1 moved over time by the screen that owns it: run
// forward, to a target, or round and round. It ticks on the given
// Scheduler, so tests move it with virtual time; the value is linear in
// the time gone by (curves are applied by whoever reads it), so a run
// takes its duration however few frames the machine manages.
//
// A tick that fires late means the loop was busy (drawing the last frame
// took longer than a frame, or other work was waiting): the next frame
// then waits at least twice as long as the tick was late, so an animation
// takes at most about half of a busy loop and the rest (idle work, answers
// of workers) still runs; frames come back to full speed once ticks are
// on time again.
class AnimationDriver {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kFrame{16};
  // The slowest frame rate a busy loop falls back to.
  static constexpr Duration kSlowestFrame{1000};

  AnimationDriver(Scheduler& scheduler, Duration duration);

  double value() const { return value_; }
  bool isAnimating() const { return timer_.active(); }
  Duration duration() const { return duration_; }

  // Stops and puts the value at `value`.
  void setValue(double value);
  // Runs to 1, from `from` when given.
  void forward(std::optional<double> from = std::nullopt);
  // Runs to `target` at the full-range speed.
  void animateTo(double target);
  // Runs from the current value to 1, then 0 to 1 again, until stopped.
  void repeat();
  // Stops where the value stands (no finish is reported).
  void stop();

  // After every change of the value.
  std::function<void()> onChanged;
  // When a forward or animateTo run reaches its target.
  std::function<void()> onFinished;

 private:
  void start(double target, bool repeating);
  void scheduleTick();
  void tick();

  Scheduler& scheduler_;
  Duration duration_;
  double value_ = 0;
  double target_ = 1;
  bool repeating_ = false;
  Scheduler::TimePoint lastTick_{};
  Scheduler::TimePoint due_{};
  Duration interval_ = kFrame;
  Timer timer_;
};

// Cubic easing curves of the entry and switch animations.
double easeOutCubic(double t);
double easeInCubic(double t);

}  // namespace pdv
