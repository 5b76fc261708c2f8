/*
 * Exercises runInBackground with real worker threads: where the work runs, where its awaiter
 * resumes, how results and errors come back, and what a guard does once the owner is gone. The
 * thread that runs the tests plays the UI thread, and results reach it when it turns its loop
 * through runToCompletion or pumpUntil. Some tests hold a worker at a known point with an atomic
 * flag or a shared future, so the checks made meanwhile don't depend on timing.
 */
#include "base/async/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/async/background_jobs.h"
#include "tests/support/instance_counter.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/unhandled_error_capture.h"

namespace pdv {
namespace background_test {
namespace {

using namespace std::chrono_literals;

class BackgroundTest : public ::testing::Test {
 protected:
  void TearDown() override { test::pumpPending(); }

  test::UnhandledErrorCapture unhandled_;
  const std::thread::id uiThread_ = std::this_thread::get_id();
};

struct Sum {
  long long total;
  std::thread::id computedOn;
};

Sum sumNumbers(const std::vector<int>& numbers) {
  // 0LL makes accumulate add in long long: 1 to 100000 sums to 5000050000, too large for a 32-bit
  // int.
  return Sum{std::accumulate(numbers.begin(), numbers.end(), 0LL), std::this_thread::get_id()};
}

Task<std::string> sumOnWorker(std::vector<int> numbers, std::thread::id* resumedOn) {
  // A function plus its arguments: safe to write inside the co_await.
  Sum sum = co_await runInBackground(sumNumbers, std::move(numbers));
  *resumedOn = std::this_thread::get_id();
  // The suffix compares the two thread ids, so one string carries both the total and whether work
  // and resumption shared a thread.
  co_return std::to_string(sum.total) + (sum.computedOn == *resumedOn ? " same" : " other");
}

TEST_F(BackgroundTest, ComputesOnAWorkerAndResumesOnTheUiThread) {
  std::thread::id resumedOn;
  std::vector<int> numbers(100000);
  std::iota(numbers.begin(), numbers.end(), 1);
  EXPECT_EQ(test::runToCompletion(sumOnWorker(std::move(numbers), &resumedOn)), "5000050000 other");
  EXPECT_EQ(resumedOn, uiThread_);
}

TEST_F(BackgroundTest, ErrorsInTheWorkReachTheAwaiter) {
  auto task = runInBackground([]() -> int { throw std::invalid_argument("bad snapshot"); });
  EXPECT_THROW(test::runToCompletion(std::move(task)), std::invalid_argument);
  bool ran = false;
  test::runToCompletion(runInBackground([&ran] { ran = true; }));
  EXPECT_TRUE(ran);
}

int square(int i) {
  return i * i;
}

// The benchmarks wait on this count between passes, so a detached job must
// count until its end has been delivered, not only until its work returned.
TEST_F(BackgroundTest, AJobCountsInFlightUntilItHasFinishedOnTheUiThreadDetachedOnesToo) {
  // Jobs other tests left to finish on their own end first.
  ASSERT_TRUE(test::pumpUntil([] { return backgroundJobsInFlight() == 0; }));
  // The worker uses both flags by reference, so they must stay in scope until the last pumpUntil
  // has seen the count drop to 0.
  std::atomic<bool> release{false};
  std::atomic<bool> worked{false};
  runInBackground([&] {
    while (!release.load()) {
      std::this_thread::yield();
    }
    worked = true;
  }).detach();
  auto awaited = runInBackground([] { return 7; });
  // Steady at 2 however fast the workers are: the first job spins on release, and the second can't
  // be delivered until this thread pumps.
  EXPECT_EQ(backgroundJobsInFlight(), 2u);
  EXPECT_EQ(test::runToCompletion(std::move(awaited)), 7);
  EXPECT_EQ(backgroundJobsInFlight(), 1u);
  release = true;
  ASSERT_TRUE(test::pumpUntil([&] { return backgroundJobsInFlight() == 0; }));
  EXPECT_TRUE(worked);
}

TEST_F(BackgroundTest, ManyJobsAllComeBackWithTheirOwnResults) {
  std::vector<Task<int>> tasks;
  for (int i = 0; i < 64; ++i) {
    // Odd i goes through a lambda with its own copy of i, even i through a function plus argument,
    // so both call forms run side by side.
    tasks.push_back(i % 2 ? runInBackground([i] { return i * i; }) : runInBackground(square, i));
  }
  // whenAll returns results in input order, so squares[i] belongs to job i whichever worker
  // finishes first.
  std::vector<int> squares = test::runToCompletion(whenAll(std::move(tasks)));
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(squares[i], i * i);
  }
}

struct Screen {
  AliveToken token;
  std::vector<std::string> shown;
};

// The unnamed token lives in the coroutine frame, so frames.live() falls to 0 once that frame is
// destroyed.
Task<void> decodeFor(Screen* screen, std::shared_future<void> release,
                     test::InstanceCounter::Token) {
  auto work = [release] {
    release.wait();
    return std::string("decoded");
  };
  // The guard is taken before the first suspension, while screen still exists. The push_back after
  // the await relies on it, as screen is a raw pointer.
  auto decoding = runInBackground(screen->token.guard(), std::move(work));
  std::string decoded = co_await std::move(decoding);
  screen->shown.push_back(decoded);
}

TEST_F(BackgroundTest, WithAGuardTheResultIsShownOnlyWhileTheOwnerLives) {
  for (bool ownerStays : {true, false}) {
    SCOPED_TRACE(ownerStays ? "owner stays" : "owner leaves");
    test::InstanceCounter frames;
    auto screen = std::make_unique<Screen>();
    std::promise<void> release;
    Task<void> work = decodeFor(screen.get(), release.get_future().share(), frames.track());
    if (!ownerStays) {
      // The worker is still blocked on release, so the owner is gone before there is a result to
      // deliver.
      screen.reset();
    }
    release.set_value();
    if (ownerStays) {
      test::runToCompletion(std::move(work));
      EXPECT_EQ(screen->shown, (std::vector<std::string>{"decoded"}));
    } else {
      EXPECT_THROW(test::runToCompletion(std::move(work)), TaskCancelled);
    }
    EXPECT_EQ(frames.live(), 0);
  }
  EXPECT_TRUE(unhandled_.errors().empty());
}

}  // namespace
}  // namespace background_test
}  // namespace pdv
