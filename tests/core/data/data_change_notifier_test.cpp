/*
 * Checks that change events reach the listeners of a resource later, from the main loop, and that
 * readOnChange turns events into reads that run one after another. Nothing arrives until the loop
 * is pumped, so the tests settle before they look at counters. Slow reads wait on a virtual clock,
 * which lets events pile up behind a running read.
 */
#include "core/data/data_change_notifier.h"

#include <gtest/gtest.h>

#include "base/time/delay.h"
#include "base/time/virtual_time.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace data_change_notifier_test {
namespace {

using namespace std::chrono_literals;

void settle() {
  EXPECT_TRUE(test::pumpUntilIdle());
}

TEST(DataChangeNotifierTest, EventsReachOnlyListenersOfWatchedResources) {
  DataChangeNotifier bus;
  bus.notify(ResourceType::orders);  // never watched: nothing, not even later
  int first = 0;
  int second = 0;
  auto events = bus.watch(ResourceType::orders);
  auto a = events([&] { ++first; }, nullptr);
  settle();
  EXPECT_EQ(first, 0);
  auto b = events([&] { ++second; }, nullptr);
  bus.notify(ResourceType::orders);
  EXPECT_EQ(first, 0);  // never inside notify
  bus.notifyAll();
  settle();
  // Two each: one event from notify and one from notifyAll.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

// A read whose duration is set per call, to show reads never overlap.
struct SlowReads {
  VirtualTime* time;
  // Indexed by call number; calls beyond the end of the list finish without waiting.
  std::vector<std::chrono::milliseconds> durations;
  int calls = 0;
  int running = 0;
  int maxRunning = 0;
  bool failNext = false;

  static Task<int> readOnce(SlowReads* self) {
    const int call = self->calls++;
    ++self->running;
    self->maxRunning = std::max(self->maxRunning, self->running);
    const auto wait = call < static_cast<int>(self->durations.size())
                          ? self->durations[static_cast<std::size_t>(call)]
                          : 0ms;
    if (wait > 0ms) {
      co_await delay(*self->time, wait);
    }
    // Lowered before the throw, so a failed read does not go on counting as running.
    --self->running;
    if (std::exchange(self->failNext, false)) {
      throw std::runtime_error("read failed");
    }
    co_return call;
  }
};

TEST(DataChangeNotifierTest, ReadOnChangeReadsOncePerEventStrictlyInOrder) {
  DataChangeNotifier bus;
  VirtualTime time;
  // Call 0 is the read made on listening, without any event. Call 1 takes 500 ms while the next
  // two events come at 100 and 200 ms, so those reads must queue.
  SlowReads reads{&time, {0ms, 500ms, 10ms, 0ms}};
  std::vector<int> values;
  std::vector<std::string> errors;
  auto source =
      bus.readOnChange<int>(ResourceType::orders, [&reads] { return SlowReads::readOnce(&reads); });
  auto subscription = source.listen([&](const int& v) { values.push_back(v); },
                                    [&](std::exception_ptr) { errors.push_back("error"); });
  settle();
  EXPECT_EQ(values, std::vector<int>{0});
  for (int i = 0; i < 3; ++i) {
    bus.notify(ResourceType::orders);
    settle();
    time.advance(100ms);
  }
  test::pumpUntil([&] { return values.size() == 4; }, test::kHangGuard, &time);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(reads.maxRunning, 1);

  reads.failNext = true;
  bus.notify(ResourceType::orders);
  test::pumpUntil([&] { return errors.size() == 1; }, test::kHangGuard, &time);
  bus.notify(ResourceType::orders);
  test::pumpUntil([&] { return values.size() == 5; }, test::kHangGuard, &time);
  // The failed read used up call 4, so the next value is 5; an error does not end the
  // subscription.
  EXPECT_EQ(values.back(), 5);

  // After cancelling, a read still running adds nothing.
  reads.durations = std::vector<std::chrono::milliseconds>(10, 300ms);
  // This is call 6, which now takes 300 ms and is therefore still running when the subscription is
  // cancelled.
  bus.notify(ResourceType::orders);
  settle();
  subscription.cancel();
  time.advance(1s);
  settle();
  bus.notify(ResourceType::orders);
  settle();
  EXPECT_EQ(values.size(), 5u);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace data_change_notifier_test
}  // namespace pdv
