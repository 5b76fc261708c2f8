/*
 * Checks that actions run under a key exclude each other, while other keys stay free, and that a
 * key is released after success and after failure. The provider's state is the set of busy keys.
 */
#include "pdv/workflow/order_action_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace order_action_lock_test {
namespace {

using test::pumpPending;
using test::pumpUntil;
using test::runToCompletion;

class OrderActionLockTest : public ::testing::Test {
 protected:
  OrderActionLock& lock() { return container_.read(orderActionLockProvider.notifier()); }
  ProviderContainer container_{testing::RecordingPorts().overrides()};
};

TEST_F(OrderActionLockTest, SecondRunOnABusyKeyGivesNothingWithoutRunningAndTheKeyFreesAfterward) {
  // Keeps the first action unfinished until complete(1), so its key stays busy for the calls in
  // between.
  Completer<int> gate;
  int runs = 0;
  std::function<Task<int>()> first = [&]() -> Task<int> {
    ++runs;
    return gate.task();
  };
  Task<std::optional<int>> running = lock().run<int>("tab-1", first);
  EXPECT_TRUE(lock().isBusy("tab-1"));
  EXPECT_EQ(container_.read(orderActionLockProvider), std::set<std::string>{"tab-1"});

  // A coroutine lambda reads its captures through the closure, so the function object is a named
  // local that outlives the task.
  std::function<Task<int>()> second = [&]() -> Task<int> {
    ++runs;
    co_return 2;
  };
  EXPECT_EQ(runToCompletion(lock().run<int>("tab-1", second)), std::nullopt);
  // Another key runs side by side.
  EXPECT_EQ(runToCompletion(lock().run<int>("tab-2", second)), std::optional<int>(2));
  // Counts the first action and the one on tab-2; the refused call never ran its action.
  EXPECT_EQ(runs, 2);

  gate.complete(1);
  EXPECT_EQ(runToCompletion(std::move(running)), std::optional<int>(1));
  EXPECT_FALSE(lock().isBusy("tab-1"));
  EXPECT_EQ(runToCompletion(lock().run<int>("tab-1", second)), std::optional<int>(2));
}

TEST_F(OrderActionLockTest, AFailingActionFreesItsKeyAndFailsTheCaller) {
  std::function<Task<int>()> failing = []() -> Task<int> {
    // Suspending first makes the action fail after run has already begun waiting for it.
    co_await yieldToLoop();
    throw std::runtime_error("save failed");
  };
  EXPECT_THROW(runToCompletion(lock().run<int>("order-9", failing)), std::runtime_error);
  EXPECT_FALSE(lock().isBusy("order-9"));
  EXPECT_TRUE(container_.read(orderActionLockProvider).empty());
}

}  // namespace
}  // namespace order_action_lock_test
}  // namespace pdv
