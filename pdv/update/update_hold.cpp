/*
 * Decides whether an update has to wait, from a queue count that is awaited and a busy flag that
 * is timed. blocks() asks the queue first and turns to busyRule() only when nothing is
 * unattempted. busySince_ links the parts: busyRule() sets it, the constructor's listener clears
 * it when the flag drops, and watch() derives its timer from it, so watch() belongs after
 * blocks().
 */
#include "pdv/update/update_hold.h"

#include "core/logging/logger.h"
#include "pdv/update/update_hold_sources.h"

namespace pdv {

UpdateHold::UpdateHold(Ref ref, std::shared_ptr<Scheduler> scheduler, std::shared_ptr<Clock> clock,
                       Scheduler::Duration busyLimit)
    : ref_(std::move(ref)),
      scheduler_(std::move(scheduler)),
      clock_(std::move(clock)),
      busyLimit_(busyLimit) {
  ref_.listen(operationBusyProvider, [this, guard = busyResetAlive_.guard()](bool busy) {
    if (guard && !busy) {
      busySince_.reset();
    }
  });
}

UpdateHold::~UpdateHold() {
  dispose();
}

Task<bool> UpdateHold::blocks() {
  std::int64_t unattempted = 0;
  try {
    std::shared_ptr<UpdateQueueWork> queue = ref_.read(updateQueueWorkProvider);
    Task<std::int64_t> count = queue->unattemptedCount();
    unattempted = co_await guarded(std::move(count), alive_.guard());
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    // A failed check leaves the count at zero, so the queue does not hold the update, but the busy
    // rule below still applies. Cancellation is rethrown above and gives no answer at all.
    createLogger("Update")->error("Update queue check failed; allowing update: {}", error.what());
  }
  if (unattempted > 0) {
    co_return true;
  }
  co_return busyRule();
}

bool UpdateHold::busyRule() {
  if (!ref_.read(operationBusyProvider)) {
    busySince_.reset();
    return false;
  }
  const auto now = clock_->monotonic();
  // The stretch starts at the first check that sees the flag, and later checks keep that start.
  // Once the limit is reached the stamp stays, so the same stretch cannot hold the update again.
  if (!busySince_) {
    busySince_ = now;
  }
  return now - *busySince_ < busyLimit_;
}

void UpdateHold::watch(std::function<void()> callback) {
  stop();
  queueWatch_ = ref_.read(updateQueueWorkProvider)->onChange(callback);
  busyWatch_ = ref_.container().listen(operationBusyProvider, [callback](bool) { callback(); });
  if (busySince_) {
    const auto elapsed = clock_->monotonic() - *busySince_;
    // With a limit of 30 minutes and 10 elapsed, the timer runs for 20; a limit already passed
    // gives zero instead of a negative delay.
    const auto left = elapsed >= busyLimit_ ? Scheduler::Duration::zero() : busyLimit_ - elapsed;
    limitTimer_ = scheduler_->after(left, callback);
  }
}

void UpdateHold::stop() {
  queueWatch_.cancel();
  busyWatch_.cancel();
  limitTimer_.cancel();
}

void UpdateHold::dispose() {
  stop();
  // Invalidates the guard captured by the constructor's listener, which would otherwise still
  // reach into this object after its end.
  busyResetAlive_.renew();
}

}  // namespace pdv
