#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"

namespace pdv {

// Whether an update must wait: while the outgoing queue has unattempted
// work (for as long as it lasts), or while an order is being composed (for
// at most `busyLimit` of one busy stretch).
class UpdateHold {
 public:
  // `ref` is the owning provider's: the busy flag's reset listener lives as
  // long as that state (and does nothing once the hold is disposed).
  UpdateHold(Ref ref, std::shared_ptr<Scheduler> scheduler, std::shared_ptr<Clock> clock,
             Scheduler::Duration busyLimit);
  ~UpdateHold();
  UpdateHold(const UpdateHold&) = delete;
  UpdateHold& operator=(const UpdateHold&) = delete;

  Task<bool> blocks();
  // Calls `callback` whenever the hold may have cleared: queue changes,
  // busy-flag changes and the end of the busy limit.
  void watch(std::function<void()> callback);
  void stop();
  void dispose();

 private:
  bool busyRule();

  Ref ref_;
  std::shared_ptr<Scheduler> scheduler_;
  std::shared_ptr<Clock> clock_;
  Scheduler::Duration busyLimit_;
  std::optional<Clock::MonotonicTime> busySince_;
  AliveToken busyResetAlive_;
  Subscription queueWatch_;
  ProviderSubscription busyWatch_;
  Timer limitTimer_;
  AliveToken alive_;
};

}  // namespace pdv
