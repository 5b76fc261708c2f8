#pragma once

#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "base/time/scheduler.h"

namespace pdv {

namespace detail {
class VirtualTimer;
}

// Scheduler and Clock for tests: time stands still until advance() moves it.
//
// advance(d) fires every timer due within the next `d`, in deadline order
// (ties in the order they were scheduled), setting the clock to each deadline
// before its callback runs. Between two timers it runs whatever the real GLib
// main context has ready (I/O, posted task continuations) without blocking,
// so coroutines woken by a timer go on before the next timer fires. Timers
// scheduled while advancing fire in the same advance when they fall within
// its window. The monotonic clock starts at the steady epoch and moves only
// with advance(); the wall clock starts at `startUtc` and may be re-set.
//
// Destroying a VirtualTime drops its pending timers (their callbacks are
// destroyed without running); outstanding Timer handles stay safe to use.
class VirtualTime final : public Scheduler, public Clock {
 public:
  // 2024-01-15T12:00:00Z: a plain weekday in the middle of a month.
  static constexpr std::chrono::sys_seconds kDefaultStart{std::chrono::seconds{1705320000}};

  explicit VirtualTime(UtcTime startUtc = kDefaultStart);
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;
  ~VirtualTime() override;

  TimePoint now() const override { return monotonic(); }
  Timer after(Duration delay, std::function<void()> fn) override;
  Timer every(Duration period, std::function<void()> fn) override;

  UtcTime nowUtc() const override;
  MonotonicTime monotonic() const override;
  // The real local zone (TZ first) unless setLocalZone() chose another.
  const date::time_zone* localZone() const override;

  void setLocalZone(const date::time_zone* zone);
  // Moves the wall clock only, like a device whose clock is re-set: timers
  // and monotonic() are unaffected.
  void setNowUtc(UtcTime now);

  // Time elapsed since construction.
  Duration elapsed() const;

  // See the class comment. Not re-entrant: calling it from a timer callback
  // throws std::logic_error.
  void advance(Duration duration);
  // Fires the timers already due, without moving the clock.
  void runDue() { advance(Duration::zero()); }
  // Jumps from deadline to deadline until no one-shot timer is left (periodic
  // ones fire on the way) or `limit` has passed. True when idle was reached.
  bool advanceUntilIdle(Duration limit = std::chrono::hours(24));
  // Advances to the next deadline and fires what is due there. False when no
  // timer is pending.
  bool advanceToNextTimer();

  std::optional<Duration> timeUntilNextTimer() const;
  std::size_t pendingTimers() const;

 private:
  friend class detail::VirtualTimer;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace pdv
