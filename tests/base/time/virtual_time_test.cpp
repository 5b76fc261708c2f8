/*
 * Exercises VirtualTime, a clock and timer queue that moves only when told to, and its interplay
 * with the real GLib loop. Most tests schedule timers that append to a log, advance the time and
 * compare the log, so both the order and the virtual moment of each firing are checked. The
 * PumpUntilTest cases hand the virtual time to test::pumpUntil instead, which may move it only
 * when neither the loop nor another thread has work left.
 */
#include "base/time/virtual_time.h"

#include <date/tz.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/async/background.h"
#include "base/async/main_context.h"
#include "base/time/delay.h"
#include "tests/support/instance_counter.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/unhandled_error_capture.h"

namespace pdv {
namespace virtual_time_test {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::seconds;

class VirtualTimeTest : public ::testing::Test {
 protected:
  // Runs what is still queued on the loop while time_ and log_ exist, since such work may refer to
  // them.
  void TearDown() override { test::pumpPending(); }

  // Logs "name@elapsed-seconds" when it fires.
  std::function<void()> logAs(std::string name) {
    // The name is copied because the callback runs long after logAs() has returned. Elapsed time
    // is cut to whole seconds, so 1.9 s would be logged as 1.
    return [this, name] {
      log_.push_back(name + "@" +
                     std::to_string(std::chrono::duration_cast<Seconds>(time_.elapsed()).count()));
    };
  }

  // Declared first and so destroyed last: errors reported while time_ is being torn down still
  // have somewhere to go.
  test::UnhandledErrorCapture unhandled_;
  VirtualTime time_;
  std::vector<std::string> log_;
};

TEST_F(VirtualTimeTest, FiresInDeadlineOrderWithTiesInSchedulingOrder) {
  Timer c = time_.after(3s, logAs("c"));
  Timer a1 = time_.after(1s, logAs("a1"));
  Timer b = time_.after(2s, logAs("b"));
  Timer a2 = time_.after(1s, logAs("a2"));
  Timer late = time_.after(10s, logAs("late"));
  const auto startUtc = time_.nowUtc();
  // The end of the window counts: c, due at exactly 3 s, fires. The timer due at 10 s is the one
  // left pending.
  time_.advance(3s);
  EXPECT_EQ(log_, (std::vector<std::string>{"a1@1", "a2@1", "b@2", "c@3"}));
  EXPECT_EQ(time_.nowUtc() - startUtc, 3s);
  EXPECT_TRUE(late.active());
  EXPECT_FALSE(a1.active());
  EXPECT_EQ(time_.pendingTimers(), 1u);
}

TEST_F(VirtualTimeTest, TimersScheduledWhileAdvancingFireInTheSameWindow) {
  std::vector<Timer> spawned;
  Timer first = time_.after(1s, [&] {
    logAs("first")();
    spawned.push_back(time_.after(1s, logAs("inside")));
    spawned.push_back(time_.after(10s, logAs("outside")));
    spawned.push_back(time_.after(0s, logAs("now")));
  });
  // The window runs to 5 s. At 1 s the callback adds timers due at 1, 2 and 11 s; the first two
  // fall inside and fire, in deadline order and not in the order they were added. The next advance
  // ends at 11 s and reaches the third.
  time_.advance(5s);
  EXPECT_EQ(log_, (std::vector<std::string>{"first@1", "now@1", "inside@2"}));
  time_.advance(6s);
  EXPECT_EQ(log_.back(), "outside@11");
}

TEST_F(VirtualTimeTest, PeriodicTimersCancelledInTheirCallbackNeverFireAgain) {
  int byCancel = 0;
  int byDestroy = 0;
  int untouched = 0;
  // The handle exists before the timer does because the callback refers to it.
  Timer cancelled;
  cancelled = time_.every(1s, [&] {
    if (++byCancel == 3) {
      cancelled.cancel();
    }
  });
  auto destroyed = std::make_unique<Timer>();
  *destroyed = time_.every(1s, [&] {
    if (++byDestroy == 2) {
      destroyed.reset();  // destroys the handle, and the callback's owner, mid-call
    }
  });
  Timer oneShot;
  oneShot = time_.after(1s, [&] { oneShot.cancel(); });  // cancelling itself once fired is harmless
  Timer counted = time_.every(2s, [&] { ++untouched; });
  // One callback stops at 3 s and another at 2 s, while the two-second timer fires at 2, 4, 6, 8
  // and 10 s, five times, and is the only one still pending.
  time_.advance(10s);
  EXPECT_EQ(byCancel, 3);
  EXPECT_EQ(byDestroy, 2);
  EXPECT_EQ(untouched, 5);
  EXPECT_FALSE(cancelled.active());
  EXPECT_TRUE(counted.active());
  EXPECT_EQ(time_.pendingTimers(), 1u);
}

TEST_F(VirtualTimeTest, CancelledAndDetachedTimers) {
  Timer cancelled = time_.after(1s, logAs("cancelled"));
  time_.after(1s, logAs("dropped handle")).cancel();
  // detach() lets the timer outlive its temporary handle, whose destruction would otherwise cancel
  // it.
  time_.after(2s, logAs("detached")).detach();
  cancelled.cancel();
  time_.advance(5s);
  EXPECT_EQ(log_, (std::vector<std::string>{"detached@2"}));
  EXPECT_EQ(time_.pendingTimers(), 0u);
}

// The coroutine keeps only the two pointers, so the time and the log must outlive the task.
Task<void> sleeper(VirtualTime* time, std::vector<std::string>* log) {
  for (int i = 1; i <= 3; ++i) {
    co_await delay(*time, 1s);
    log->push_back("woke " + std::to_string(i));
  }
}

TEST_F(VirtualTimeTest, ContinuationsAndRealLoopWorkRunBetweenTimers) {
  Task<void> task = sleeper(&time_, &log_);
  // This timer is scheduled before the sleeper's second delay, which starts at 1 s and is also due
  // at 2 s, so it wins the tie. Its posted work still comes before "woke 2": the loop is drained
  // between two timers even when they share a deadline.
  Timer marker = time_.after(2s, [&] {
    log_.push_back("timer at 2");
    postToMainContext([&] { log_.push_back("posted by timer"); });
  });
  time_.advance(10s);
  EXPECT_TRUE(task.isReady());
  EXPECT_EQ(log_, (std::vector<std::string>{"woke 1", "timer at 2", "posted by timer", "woke 2",
                                            "woke 3"}));
}

// A retry loop with pseudo-random back-off: the same seed must give the same
// history every time.
std::vector<std::string> runJitteredScenario(std::uint32_t seed) {
  VirtualTime time;
  std::mt19937 random(seed);
  std::vector<std::string> history;
  std::vector<Timer> timers;
  std::function<void(int)> schedule = [&](int attempt) {
    auto wait = std::chrono::milliseconds(1000 + random() % 5000);
    // attempt is captured by value because the call to schedule() that owns it has returned by the
    // time the timer fires.
    timers.push_back(time.after(wait, [&, attempt] {
      history.push_back(std::to_string(attempt) + "@" + std::to_string(time.elapsed().count()));
      if (attempt < 50) {
        schedule(attempt + 1);
      }
    }));
  };
  schedule(0);
  Timer tick = time.every(1500ms, [&] { history.push_back("tick"); });
  // Attempts 0 to 50 wait at most 5.999 s each, about 306 s in all, so the hour covers the whole
  // chain; the ticks continue to its end.
  time.advance(1h);
  return history;
}

TEST_F(VirtualTimeTest, RunsAreDeterministic) {
  auto first = runJitteredScenario(7);
  EXPECT_EQ(first, runJitteredScenario(7));
  EXPECT_NE(first, runJitteredScenario(8));
}

// How fast such a day runs is measured in bench/ (a day of periodic
// timers), not here.
TEST_F(VirtualTimeTest, AThousandTimersOverADayFireExactlyAsDue) {
  // 500 one-shots spread over the day and 500 periodic timers of 10 to 60
  // virtual minutes, a tenth of them cancelled half-way.
  std::mt19937 random(42);
  // Keeps the handles alive, as a dropped handle would cancel its timer.
  std::vector<Timer> timers;
  long long fired = 0;
  long long expected = 0;
  for (int i = 0; i < 500; ++i) {
    // The delay is at most 86399 s, so each one-shot falls within the day and adds exactly one to
    // the expected count.
    timers.push_back(time_.after(Seconds(random() % 86400), [&] { ++fired; }));
    ++expected;
  }
  std::vector<std::size_t> toCancel;
  for (int i = 0; i < 500; ++i) {
    const auto period = std::chrono::minutes(10 + random() % 51);
    timers.push_back(time_.every(period, [&] { ++fired; }));
    if (i % 10 == 0) {
      // An index stays valid while the vector grows; a pointer to the handle would not.
      toCancel.push_back(timers.size() - 1);
      // Dividing durations drops the remainder, which matches the firings: a period of 35 minutes
      // gives 720 / 35 = 20 in half a day and 1440 / 35 = 41 in a full one.
      expected += 12h / period;
    } else {
      expected += 24h / period;
    }
  }
  // The extra second lets a period that divides 12 h evenly, such as 60 minutes, have its firing
  // at 12 h before it is cancelled. Periods are whole minutes, so no other firing falls into that
  // second.
  Timer halfway = time_.after(12h + 1s, [&] {
    for (auto index : toCancel) {
      timers[index].cancel();
    }
  });
  time_.advance(24h);
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(time_.elapsed(), 24h);
}

TEST_F(VirtualTimeTest, AdvanceUntilIdleFollowsChainsOfOneShots) {
  int hops = 0;
  std::function<void()> hop;
  std::vector<Timer> timers;
  hop = [&] {
    if (++hops < 5) {
      timers.push_back(time_.after(1min, hop));
    }
  };
  timers.push_back(time_.after(1min, hop));
  // A periodic timer never runs out, so it must not count as work to wait for; otherwise
  // advanceUntilIdle() would have no end.
  Timer heartbeat = time_.every(10s, [] {});
  EXPECT_TRUE(time_.advanceUntilIdle());
  EXPECT_EQ(hops, 5);
  EXPECT_EQ(time_.elapsed(), 5min);

  Timer far = time_.after(2h, [] {});
  // The timer is due at 5 + 120 = 125 minutes, but the limit stops the advance at 65, hence false.
  EXPECT_FALSE(time_.advanceUntilIdle(1h));
  EXPECT_EQ(time_.elapsed(), 65min);
  // The heartbeat last fired at 65 minutes, so its next beat, ten seconds on, comes long before
  // the two-hour timer.
  EXPECT_TRUE(time_.advanceToNextTimer());
  EXPECT_EQ(time_.elapsed(), 65min + 10s);
}

TEST_F(VirtualTimeTest, WallClockCanBeResetWithoutMovingTimers) {
  Timer t = time_.after(1min, logAs("t"));
  const auto monotonicBefore = time_.monotonic();
  const Clock::UtcTime newWall = date::sys_days{date::year{2030} / 1 / 1};
  time_.setNowUtc(newWall);
  EXPECT_EQ(time_.nowUtc(), newWall);
  EXPECT_EQ(time_.monotonic(), monotonicBefore);
  // The timer is still due one minute after it was scheduled, although the wall clock has jumped
  // in between.
  time_.advance(1min);
  EXPECT_EQ(log_, (std::vector<std::string>{"t@60"}));
  EXPECT_EQ(time_.nowUtc(), newWall + 1min);
  EXPECT_EQ(time_.monotonic() - monotonicBefore, 1min);
}

TEST_F(VirtualTimeTest, DestroyingItDropsPendingTimersAndWakesSleepersWithAnError) {
  test::InstanceCounter captures;
  Timer handle;
  Task<void> sleeping;
  {
    VirtualTime doomed;
    // The tracked token lives in the callback, so a live count of zero later proves that the
    // callback itself was destroyed, for the detached timer below as well.
    handle = doomed.after(1s, [t = captures.track()] {});
    doomed.every(1s, [t = captures.track()] {}).detach();
    sleeping = delay(doomed, 1s);
  }
  EXPECT_EQ(captures.live(), 0);
  EXPECT_FALSE(handle.active());
  // The handle has outlived its scheduler, and cancelling it must do nothing.
  handle.cancel();
  // The sleeper ends with an error instead of waiting for a timer that no longer exists.
  EXPECT_THROW(test::runToCompletion(std::move(sleeping)), TaskAbandoned);
}

TEST_F(VirtualTimeTest, ReentrantAdvanceAndThrowingCallbacksAreReported) {
  Timer nested = time_.after(1s, [&] { time_.advance(1s); });
  Timer throwing = time_.after(2s, [] { throw std::runtime_error("callback failed"); });
  Timer after = time_.after(3s, logAs("after"));
  // Neither the nested advance() nor the exception stops this call. Each leaves one message, in
  // firing order, so the exception's is at index 1.
  time_.advance(3s);
  EXPECT_EQ(log_, (std::vector<std::string>{"after@3"}));
  ASSERT_EQ(unhandled_.messages().size(), 2u);
  EXPECT_EQ(unhandled_.messages()[1], "callback failed");
}

TEST_F(VirtualTimeTest, ManyCancelledTimersDoNotPileUp) {
  for (int i = 0; i < 10000; ++i) {
    // The handle dies at the end of each pass and cancels its timer.
    Timer t = time_.after(24h, [] {});
  }
  EXPECT_EQ(time_.pendingTimers(), 0u);
  EXPECT_FALSE(time_.timeUntilNextTimer().has_value());
}

TEST_F(VirtualTimeTest, LocalZoneFollowsTzUnlessSet) {
  EXPECT_NE(time_.localZone(), nullptr);
  time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
  EXPECT_EQ(time_.localZone()->name(), "America/Sao_Paulo");
}

TEST(PumpUntilTest, ReadyRealWorkGoesBeforeVirtualTimers) {
  test::UnhandledErrorCapture unhandled;
  VirtualTime time;
  std::vector<std::string> log;
  Timer timeout = time.after(30s, [&] { log.push_back("virtual timeout"); });
  // A reply that needs many loop iterations, like a multi-step exchange.
  struct Exchange {
    std::vector<std::string>* log;
    int steps = 50;
  } exchange{&log};
  // The source continues 49 times and replies on its 50th run. It holds a pointer to a local, so
  // it has to finish before the test returns.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* ex = static_cast<Exchange*>(data);
        if (--ex->steps > 0) {
          return G_SOURCE_CONTINUE;
        }
        ex->log->push_back("real reply");
        return G_SOURCE_REMOVE;
      },
      &exchange);
  // The 5 s limit is real time; the 30 virtual seconds pass only once the idle source is done.
  EXPECT_TRUE(test::pumpUntil([&] { return log.size() == 2; }, 5s, &time));
  EXPECT_EQ(log, (std::vector<std::string>{"real reply", "virtual timeout"}));
  EXPECT_EQ(time.elapsed(), 30s);
  EXPECT_FALSE(test::pumpUntil([] { return false; }, 20ms, &time));
  // The temporary Completer lives until the full expression ends, so the task stays unanswered
  // rather than abandoned, and the result is a timeout.
  EXPECT_THROW(test::runToCompletion(Completer<int>().task(), 20ms), test::TaskTimeout);
}

// Work on another thread holds virtual time however long it takes: a
// worker computation of the application, and a thread of its own that
// hands its result to the loop as GIO's threads do (file operations, proxy
// look-ups). Each is let go only after the loop has looked at it many
// times, as a busy machine would keep it waiting.
struct ThreadReply {
  std::vector<std::string>* log;
  std::string text;
};

TEST(PumpUntilTest, VirtualTimeWaitsForWorkOnOtherThreads) {
  test::UnhandledErrorCapture unhandled;
  for (const bool ownThread : {false, true}) {
    SCOPED_TRACE(ownThread ? "a thread of its own" : "a worker computation");
    VirtualTime time;
    std::vector<std::string> log;
    Timer timeout = time.after(30s, [&] { log.push_back("virtual timeout"); });
    // Shared with the worker's copy of the lambda, so the flag exists for as long as either side
    // uses it.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Runs, never sleeps, until released.
    auto work = [release] {
      while (!release->load()) {
      }
      return std::string("worker reply");
    };
    std::thread thread;
    std::optional<Task<std::string>> computed;
    if (ownThread) {
      thread = std::thread([work, &log] {
        // work() is evaluated as an argument, so the wait and the computation happen on this
        // thread before the reply is handed over.
        g_main_context_invoke(
            nullptr,
            [](gpointer data) -> gboolean {
              // Takes over the heap-allocated reply, which is freed when the callback returns.
              std::unique_ptr<ThreadReply> reply(static_cast<ThreadReply*>(data));
              reply->log->push_back(reply->text);
              return G_SOURCE_REMOVE;
            },
            new ThreadReply{&log, work()});
      });
    } else {
      computed = runInBackground(work);
    }
    int looks = 0;
    EXPECT_TRUE(test::pumpUntil(
        [&] {
          // The worker cannot answer before the 200th look, so virtual time that did not wait
          // would put the timeout first in the log.
          if (++looks == 200) {
            release->store(true);
          }
          // The result is moved out once; the reset makes later looks skip this branch.
          if (computed && computed->isReady()) {
            log.push_back(std::move(*computed).get());
            computed.reset();
          }
          return log.size() == 2;
        },
        test::kHangGuard, &time));
    // A std::thread destroyed while joinable ends the process, and the thread uses the log of this
    // pass.
    if (thread.joinable()) {
      thread.join();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"worker reply", "virtual timeout"}));
    EXPECT_EQ(time.elapsed(), 30s);
  }
}

}  // namespace
}  // namespace virtual_time_test
}  // namespace pdv
