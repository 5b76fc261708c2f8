/*
 * Pins down how Signal delivers: emit only queues, and listeners run later, when pumpPending turns
 * the main loop, one emit after another and in subscription order within each. A Subscription
 * keeps its listener registered; cancelling it, destroying it or assigning over it ends delivery,
 * even of values already queued. Most tests compare the complete log of calls, so an extra,
 * missing or reordered one shows up.
 */
#include "base/async/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/instance_counter.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/unhandled_error_capture.h"

namespace pdv {
namespace signal_test {
namespace {

using test::pumpPending;

class SignalTest : public ::testing::Test {
 protected:
  void TearDown() override { pumpPending(); }

  // A listener that logs "name:value".
  Signal<int>::Listener logAs(const std::string& name) {
    // The listener writes to the fixture through this. TearDown drains the loop while log_ still
    // exists.
    return [this, name](const int& value) { log_.push_back(name + ":" + std::to_string(value)); };
  }

  test::UnhandledErrorCapture unhandled_;
  Signal<int> signal_;
  std::vector<std::string> log_;
};

TEST_F(SignalTest, DeliversLaterInEmitOrderThenSubscriptionOrder) {
  Subscription a = signal_.listen(logAs("a"));
  Subscription b = signal_.listen(logAs("b"));
  signal_.emit(1);
  signal_.emit(2);
  EXPECT_TRUE(log_.empty()) << "emit never calls listeners itself";
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
}

TEST_F(SignalTest, DeliveryGoesToListenersOfTheEmitStillSubscribed) {
  Subscription early = signal_.listen(logAs("early"));
  Subscription leaving = signal_.listen(logAs("leaving"));
  signal_.emit(1);
  Subscription late = signal_.listen(logAs("late"));
  leaving.cancel();
  signal_.emit(2);
  pumpPending();
  // When 1 is emitted, late isn't listening yet, and leaving cancels before delivery, so early
  // alone gets 1. By the second emit the listeners are early and late.
  EXPECT_EQ(log_, (std::vector<std::string>{"early:1", "early:2", "late:2"}));
  EXPECT_FALSE(leaving.active());
  EXPECT_EQ(signal_.listenerCount(), 2u);
}

TEST_F(SignalTest, ListenersMayCancelAndEmitDuringDelivery) {
  // Optional, so the first listener can destroy this subscription from inside its callback.
  std::optional<Subscription> second;
  int depth = 0;
  // Declared ahead of listen() because the lambda refers to it in order to cancel itself.
  Subscription self;
  self = signal_.listen([&](const int& value) {
    ++depth;
    EXPECT_EQ(depth, 1) << "delivery must never nest";
    log_.push_back("self:" + std::to_string(value));
    self.cancel();             // itself: no later deliveries
    second.reset();            // a later listener: skipped for this delivery already
    signal_.emit(value + 10);  // delivered after this one, to who is left
    --depth;
  });
  second.emplace(signal_.listen(logAs("second")));
  Subscription third = signal_.listen(logAs("third"));
  signal_.emit(1);
  signal_.emit(2);
  pumpPending();
  // On value 1, self removes itself and second, which leaves third. 11 is emitted during that
  // delivery but queues behind the 2 already waiting, so third sees 1, 2, 11.
  EXPECT_EQ(log_, (std::vector<std::string>{"self:1", "third:1", "third:2", "third:11"}));
}

TEST_F(SignalTest, DestroyingTheSignalDropsPendingDeliveries) {
  auto signal = std::make_unique<Signal<int>>();
  Subscription a = signal->listen(logAs("a"));
  Subscription b = signal->listen([&](const int& value) {
    log_.push_back("b:" + std::to_string(value));
    // c, next in line for 1, is skipped, and so is the entire emit of 2.
    signal.reset();  // from inside a delivery
  });
  Subscription c = signal->listen(logAs("c"));
  signal->emit(1);
  signal->emit(2);
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"a:1", "b:1"}));
  a.cancel();  // the signal is gone: still safe

  auto other = std::make_unique<Signal<int>>();
  Subscription d = other->listen(logAs("d"));
  other->emit(3);
  // This time the signal dies between emit and delivery, so 3 doesn't reach d and the log stays at
  // two entries.
  other.reset();
  pumpPending();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(SignalTest, AThrowingListenerIsReportedAndOthersStillRun) {
  Subscription a = signal_.listen([](const int&) { throw std::runtime_error("listener failed"); });
  Subscription b = signal_.listen(logAs("b"));
  signal_.emit(1);
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"b:1"}));
  // emit has already returned when the listener throws, so there is no caller to catch the error
  // and it goes to the unhandled-error capture.
  EXPECT_EQ(unhandled_.messages(), (std::vector<std::string>{"listener failed"}));
}

TEST_F(SignalTest, SubscriptionsMoveAndReleaseTheirListener) {
  test::InstanceCounter captures;
  Subscription kept;
  {
    // The token lives in the lambda, so captures.live() tells whether the listener still exists.
    Subscription first = signal_.listen([this, t = captures.track()](const int& v) {
      log_.push_back("first:" + std::to_string(v));
    });
    // The registration moves to kept. The moved-from first is destroyed at the closing brace and
    // must not cancel it.
    kept = std::move(first);
  }
  signal_.emit(1);
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"first:1"}));
  kept = signal_.listen(logAs("second"));  // assigning over cancels the old one
  // Checked before the next pump: the old listener is freed by the assignment itself, not by a
  // later delivery.
  EXPECT_EQ(captures.live(), 0);
  signal_.emit(2);
  pumpPending();
  EXPECT_EQ(log_, (std::vector<std::string>{"first:1", "second:2"}));
}

TEST_F(SignalTest, VoidSignalCarriesPureEvents) {
  Signal<> ticks;
  int count = 0;
  Subscription s = ticks.listen([&] { ++count; });
  ticks.emit();
  ticks.emit();
  EXPECT_EQ(count, 0);
  pumpPending();
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace signal_test
}  // namespace pdv
