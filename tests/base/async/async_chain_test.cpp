/*
 * Checks that AsyncChain runs queued coroutines one at a time in append order and hands each
 * result or error to its own caller. The fixture's item() logs its start and end around a sleep on
 * a VirtualTime, so advancing that clock drives a whole run without real waiting. Tests then read
 * the order of the log entries to see whether items overlapped.
 */
#include "base/async/async_chain.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/time/delay.h"
#include "base/time/virtual_time.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/unhandled_error_capture.h"

namespace pdv {
namespace async_chain_test {
namespace {

using namespace std::chrono_literals;

class AsyncChainTest : public ::testing::Test {
 protected:
  void TearDown() override { test::pumpPending(); }

  // An item that logs its start and end around a virtual sleep.
  Task<int> item(std::string name, Scheduler::Duration sleep, int result) {
    log_.push_back(name + " start");
    co_await delay(time_, sleep);
    log_.push_back(name + " end");
    // A negative result makes the item fail after its sleep, while the chain is already running
    // it.
    if (result < 0) {
      throw std::runtime_error(name + " failed");
    }
    co_return result;
  }

  test::UnhandledErrorCapture unhandled_;
  VirtualTime time_;
  AsyncChain chain_;
  std::vector<std::string> log_;
};

TEST_F(AsyncChainTest, RunsItemsOneAfterAnotherInAppendOrder) {
  // The first item is the slowest: without the chain it would finish last.
  Task<int> a = chain_.run([&] { return item("a", 30s, 1); });
  Task<int> b = chain_.run([&] { return item("b", 20s, 2); });
  Task<int> c = chain_.run([&] { return item("c", 10s, 3); });
  EXPECT_EQ(log_, (std::vector<std::string>{"a start"})) << "an idle chain starts at once";
  EXPECT_FALSE(chain_.idle());
  // 30 + 20 + 10 = 60 seconds, just enough for the three sleeps back to back.
  time_.advance(60s);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"a start", "a end", "b start", "b end", "c start", "c end"}));
  EXPECT_EQ(a.get() + b.get() + c.get(), 6);
  EXPECT_TRUE(chain_.idle());
}

TEST_F(AsyncChainTest, AFailingItemFailsOnlyItsOwnCaller) {
  Task<int> a = chain_.run([&] { return item("a", 1s, 1); });
  Task<int> b = chain_.run([&] { return item("b", 1s, -1); });
  // Throws before any Task exists, a different path from b, whose error comes out of a running
  // coroutine. The chain has to survive both and still reach d.
  Task<int> thrower = chain_.run([]() -> Task<int> { throw std::logic_error("not even a task"); });
  Task<void> d = chain_.run([&]() -> Task<void> {
    log_.push_back("d ran");
    return ready();
  });
  time_.advance(5s);
  EXPECT_EQ(a.get(), 1);
  EXPECT_THROW(b.get(), std::runtime_error);
  EXPECT_THROW(thrower.get(), std::logic_error);
  ASSERT_TRUE(d.isReady());
  EXPECT_EQ(log_.back(), "d ran");
  EXPECT_TRUE(unhandled_.errors().empty());
}

TEST_F(AsyncChainTest, QueuedItemsOutliveTheChainObject) {
  Task<int> b;
  {
    AsyncChain chain;
    chain.run([&] { return item("a", 1s, 1); }).detach();
    // b is still waiting behind a when the chain goes out of scope, so its start cannot depend on
    // the AsyncChain object.
    b = chain.run([&] { return item("b", 1s, 2); });
  }
  time_.advance(2s);
  EXPECT_EQ(b.get(), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"a start", "a end", "b start", "b end"}));
}

}  // namespace
}  // namespace async_chain_test
}  // namespace pdv
