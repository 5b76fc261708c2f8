#include "base/time/glib_scheduler.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/time/delay.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace glib_scheduler_test {
namespace {

using namespace std::chrono_literals;

// Runs the loop until a GLib timer due `span` from now has fired: every
// timer that came due before it has had its turn by then, as the loop
// dispatches all the sources that are ready whenever it runs one. What a
// test then finds not to have happened did not happen in time to.
void runPast(std::chrono::milliseconds span) {
  bool passed = false;
  g_timeout_add(
      static_cast<guint>(span.count()),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &passed);
  EXPECT_TRUE(test::pumpUntil([&] { return passed; }));
}

// Real timers on the real loop, with short real delays.
class GlibSchedulerTest : public ::testing::Test {
 protected:
  void TearDown() override { test::pumpPending(); }

  GlibScheduler scheduler_;
};

TEST_F(GlibSchedulerTest, OneShotFiresOnceFromTheLoop) {
  int fired = 0;
  Timer timer = scheduler_.after(5ms, [&] { ++fired; });
  EXPECT_TRUE(timer.active());
  EXPECT_EQ(fired, 0) << "never inside after()";
  ASSERT_TRUE(test::pumpUntil([&] { return fired == 1; }));
  EXPECT_FALSE(timer.active());
  runPast(30ms);
  EXPECT_EQ(fired, 1);
}

TEST_F(GlibSchedulerTest, PeriodicTimersStopWhenCancelledOrDestroyedInTheirCallback) {
  int byCancel = 0;
  int byDestroy = 0;
  Timer cancelled;
  cancelled = scheduler_.every(2ms, [&] {
    if (++byCancel == 3) {
      cancelled.cancel();
    }
  });
  auto destroyed = std::make_unique<Timer>();
  *destroyed = scheduler_.every(2ms, [&] {
    if (++byDestroy == 2) {
      destroyed.reset();
    }
  });
  ASSERT_TRUE(test::pumpUntil([&] { return byCancel == 3 && byDestroy == 2; }));
  runPast(30ms);
  EXPECT_EQ(byCancel, 3);
  EXPECT_EQ(byDestroy, 2);
  EXPECT_FALSE(cancelled.active());
}

TEST_F(GlibSchedulerTest, CancelledTimersNeverFireAndDetachedOnesDo) {
  int cancelledFired = 0;
  int detachedFired = 0;
  {
    Timer dropped = scheduler_.after(1ms, [&] { ++cancelledFired; });
  }
  Timer cancelled = scheduler_.after(1ms, [&] { ++cancelledFired; });
  cancelled.cancel();
  scheduler_.after(1ms, [&] { ++detachedFired; }).detach();
  ASSERT_TRUE(test::pumpUntil([&] { return detachedFired == 1; }));
  runPast(20ms);
  EXPECT_EQ(cancelledFired, 0);
}

Task<int> sleepThenAnswer(Scheduler* scheduler) {
  co_await delay(*scheduler, 5ms);
  co_return 42;
}

TEST_F(GlibSchedulerTest, DelaySleepsOnTheRealLoop) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(test::runToCompletion(sleepThenAnswer(&scheduler_)), 42);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 5ms);
}

}  // namespace
}  // namespace glib_scheduler_test
}  // namespace pdv
