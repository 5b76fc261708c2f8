#pragma once

#include "base/time/scheduler.h"

namespace pdv {

// Real timers: GLib timeout sources on the default main context, with
// millisecond resolution (shorter delays round up). A periodic timer is
// re-armed from the moment it fired, so a late dispatch shifts later ones.
class GlibScheduler final : public Scheduler {
 public:
  TimePoint now() const override;
  Timer after(Duration delay, std::function<void()> fn) override;
  Timer every(Duration period, std::function<void()> fn) override;
};

}  // namespace pdv
