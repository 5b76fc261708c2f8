/*
 * Drives the store's two clock providers with virtual time and checks when they emit and when
 * their timer exists. One VirtualTime object stands in for both the scheduler and the clock, so
 * timers and readings move together. Ticks reach the listeners through the main loop, so a test
 * has to pump it after advancing time and before looking at the values or counting timers.
 */
#include "pdv/store_status/store_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/providers/time_providers.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace store_clock_test {
namespace {

using std::chrono::seconds;

// 2024-01-15T10:00:30Z
constexpr std::chrono::sys_seconds kStart{seconds{1705312830}};

class StoreClockTest : public ::testing::Test {
 protected:
  // Runs after the container is gone, so the deliveries and disposals it
  // posted to the loop are released.
  struct PumpOnExit {
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>(kStart);
  ProviderContainer container_{{
      overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)),
      overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)),
  }};

  // Advances virtual time and lets the deliveries of the ticks run.
  void advance(seconds d) {
    time_->advance(d);
    test::pumpPending();
  }
};

TEST_F(StoreClockTest, StatusClockGivesTheTimeAtOnceThenEveryMinuteFromTheFirstListen) {
  std::vector<UtcTime> seen;
  auto subscription =
      container_.listen(storeStatusClockProvider, [&](const AsyncValue<UtcTime>& v) {
        if (v.hasValue()) {
          seen.push_back(v.value());
        }
      });
  test::pumpPending();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], kStart);
  // One second short of the period must add nothing; the next second completes it.
  advance(seconds(59));
  EXPECT_EQ(seen.size(), 1u);
  advance(seconds(1));
  advance(seconds(60));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], kStart + seconds(60));
  EXPECT_EQ(seen[2], kStart + seconds(120));
}

TEST_F(StoreClockTest, NoTimerRunsWithoutAListenerAndThePeriodRestartsOnTheNextListen) {
  std::vector<UtcTime> ticks;
  auto subscription = container_.listen(storeClockTickProvider, [&](const AsyncValue<UtcTime>& v) {
    if (v.hasValue()) {
      ticks.push_back(v.value());
    }
  });
  test::pumpPending();
  EXPECT_TRUE(ticks.empty()) << "the tick stream has no value before its first period";
  EXPECT_EQ(time_->pendingTimers(), 1u);
  advance(seconds(60));
  EXPECT_EQ(ticks, std::vector<UtcTime>{kStart + seconds(60)});

  subscription.cancel();
  // The disposal that stops the timer is posted to the loop, so the count drops only after a pump.
  test::pumpPending();
  EXPECT_EQ(time_->pendingTimers(), 0u);

  // The second listen starts 60 + 25 = 85 seconds after kStart, so its first tick is due at 145. A
  // period kept from the first listen would tick at 120.
  advance(seconds(25));
  std::vector<UtcTime> again;
  auto second = container_.listen(storeClockTickProvider, [&](const AsyncValue<UtcTime>& v) {
    if (v.hasValue()) {
      again.push_back(v.value());
    }
  });
  advance(seconds(60));
  EXPECT_EQ(again, std::vector<UtcTime>{kStart + seconds(145)});
}

TEST_F(StoreClockTest, ReleasingTheStatusClockStopsTheTicksBehindIt) {
  {
    auto subscription = container_.listen(storeStatusClockProvider, [](const auto&) {});
    test::pumpPending();
    EXPECT_EQ(time_->pendingTimers(), 1u);
  }
  // The second pass runs work that the first may post, since the tick provider is released only
  // once the status clock that listens to it is gone.
  test::pumpPending();
  test::pumpPending();
  EXPECT_EQ(time_->pendingTimers(), 0u);
}

}  // namespace
}  // namespace store_clock_test
}  // namespace pdv
