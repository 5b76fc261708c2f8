#pragma once

#include <chrono>
#include <memory>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"

namespace pdv {

// Whether the sync-ready celebration is over. The gate resets it while the
// session is signed out or the sync is not ready, arms the deadline once the
// sync is ready and lets the operator past the sync screen once it is true.
class SyncProgressCelebrationNotifier : public Notifier<bool> {
 public:
  static constexpr std::chrono::milliseconds kDeadline{3500};

  bool build(Ref& ref) override;

  // Cancels the deadline and marks the celebration as over.
  void complete();
  // Starts the one deadline unless the celebration is over or one is
  // pending.
  void armDeadline();
  // Cancels the deadline; an over celebration is not over any more.
  void reset();

  bool deadlinePending() const { return deadline_.active(); }

 private:
  std::shared_ptr<Scheduler> scheduler_;
  Timer deadline_;
};

// App-wide: created on first read and kept while the application runs.
inline const NotifierProvider<SyncProgressCelebrationNotifier> syncProgressCelebrationProvider{
    "syncProgressCelebrationProvider"};

}  // namespace pdv
