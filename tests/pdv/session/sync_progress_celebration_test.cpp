/*
 * Checks the 3.5 second limit on the sync celebration, first on the notifier alone and then
 * through the router gate. The notifier's timer runs on virtual time, so each test places itself
 * exactly before, on or after the deadline. The gate state is a plain value in the fixture, which
 * the container picks up only after the provider is invalidated and the loop pumped.
 */
#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/providers/time_providers.h"
#include "pdv/router/gate_state.h"
#include "pdv/router/router_gate.h"
#include "pdv/session/sync_progress_celebration_notifier.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace sync_progress_celebration_test {
namespace {

// time_ and gate_ are declared before the container, so they are destroyed after it. The container
// borrows both: the scheduler pointer has no owner, and the override reads gate_ through this.
class CelebrationTest : public ::testing::Test {
 protected:
  CelebrationTest()
      : container_({overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(
                                                             std::shared_ptr<Scheduler>{}, &time_)),
                    overrideWith(gateStateProvider, [this](Ref&) { return gate_; })}) {}

  SyncProgressCelebrationNotifier& notifier() {
    return container_.read(syncProgressCelebrationProvider.notifier());
  }
  bool over() { return container_.read(syncProgressCelebrationProvider); }

  VirtualTime time_;
  GateState gate_;
  ProviderContainer container_;
};

// 2000 + 1499 = 3499 ms is still waiting and one more millisecond reaches 3500. Had the second
// arming restarted the timer, the end would come at 5500 ms.
TEST_F(CelebrationTest, DeadlineCompletesOnceAfter3500Ms) {
  notifier().armDeadline();
  time_.advance(std::chrono::milliseconds(2000));
  notifier().armDeadline();  // arming again neither restarts nor doubles it
  time_.advance(std::chrono::milliseconds(1499));
  EXPECT_FALSE(over());
  time_.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(over());
  EXPECT_FALSE(notifier().deadlinePending());
  notifier().armDeadline();
  EXPECT_FALSE(notifier().deadlinePending()) << "nothing to arm once it is over";
}

TEST_F(CelebrationTest, CompleteAndResetLeaveNoTimer) {
  notifier().armDeadline();
  notifier().complete();
  EXPECT_TRUE(over());
  EXPECT_FALSE(notifier().deadlinePending()) << "the mascot's completion cancels the deadline";
  notifier().reset();
  EXPECT_FALSE(over());
  notifier().armDeadline();
  notifier().reset();
  EXPECT_FALSE(notifier().deadlinePending());
  // Well past 3500 ms, so a timer that survived the reset would have fired by now.
  time_.advance(std::chrono::seconds(10));
  EXPECT_FALSE(over()) << "a cancelled deadline never completes";
}

TEST_F(CelebrationTest, GateArmsWhenReadyAndResetsWhenNot) {
  // The gate is built before the state changes, so it sees the move to ready happen.
  RouterGate gate(container_);
  GateState ready;
  ready.isAuthenticated = true;
  ready.authState = AuthState::authenticated;
  ready.storeCount = 1;
  ready.syncReady = true;
  gate_ = ready;
  // Assigning gate_ notifies nobody. Invalidating makes the override run again and return the new
  // value.
  container_.invalidate(gateStateProvider);
  test::pumpPending();
  EXPECT_TRUE(notifier().deadlinePending());
  EXPECT_FALSE(gate.syncReady()) << "held while the celebration plays";
  time_.advance(std::chrono::milliseconds(3500));
  test::pumpPending();
  EXPECT_TRUE(gate.syncReady()) << "the deadline lets the operator through";

  // A manual full sync: ready falls back and a new readiness celebrates again.
  gate_.syncReady = false;
  container_.invalidate(gateStateProvider);
  test::pumpPending();
  EXPECT_FALSE(over());
}

}  // namespace
}  // namespace sync_progress_celebration_test
}  // namespace pdv
