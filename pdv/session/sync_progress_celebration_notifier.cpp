/*
 * Turns true when complete() is called or the deadline runs out, and goes back to false on
 * reset().
 */
#include "pdv/session/sync_progress_celebration_notifier.h"

#include "core/providers/time_providers.h"

namespace pdv {

bool SyncProgressCelebrationNotifier::build(Ref& ref) {
  scheduler_ = ref.read(schedulerProvider);
  // The timer handle is a member: disposing the notifier cancels it.
  return false;
}

void SyncProgressCelebrationNotifier::complete() {
  deadline_.cancel();
  setState(true);
}

void SyncProgressCelebrationNotifier::armDeadline() {
  // A repeated call does not extend the wait: armed at 0 ms and again at 2000 ms, it still
  // completes at 3500 ms.
  if (state() || deadline_.active()) {
    return;
  }
  // The callback captures this, so the guard keeps it from touching a notifier that is gone.
  auto guard = aliveGuard();
  deadline_ = scheduler_->after(kDeadline, [this, guard] {
    if (guard.alive()) {
      complete();
    }
  });
}

void SyncProgressCelebrationNotifier::reset() {
  deadline_.cancel();
  if (state()) {
    setState(false);
  }
}

}  // namespace pdv
