/*
 * These tests check that storeStatusViewProvider derives the view from the active store and the
 * clock. A container is built with virtual time and a chosen store, and the view is either read
 * once or followed through a listener. Advancing the time fires the scheduled refresh, and
 * pumpPending then delivers the result to the listener, so a test must advance first and pump
 * afterwards.
 */
#include "pdv/store_status/store_status_view.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/providers/time_providers.h"
#include "tests/pdv/store_status/kiosk_store.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace store_status_view_test {
namespace {

using std::chrono::seconds;

// Monday 2024-01-15 10:00:30 UTC, 07:00:30 in São Paulo.
constexpr std::chrono::sys_seconds kStart{seconds{1705312830}};

StoreModel store(const char* deliveryMode) {
  return test::kioskStore(deliveryMode, true);
}

class StoreStatusViewTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last among these members: work still pending on the main loop
  // is run off before the next test.
  struct PumpOnExit {
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
  // One object serves as both scheduler and clock, so timers and the displayed time cannot drift
  // apart.
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>(kStart);

  std::vector<Override> overrides(std::optional<StoreModel> active) {
    return {
        overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)),
        overrideWithValue(storeStatusActiveStoreProvider, std::move(active)),
    };
  }
};

TEST_F(StoreStatusViewTest, FollowsTheClockIntoAShiftWithoutAnyServerMessage) {
  ProviderContainer container(overrides(store("auto")));
  std::vector<StoreStatusView> seen;
  auto subscription = container.listen(
      storeStatusViewProvider,
      [&](const std::optional<StoreStatusView>& view) {
        if (view) {
          seen.push_back(*view);
        }
      },
      true);
  test::pumpPending();
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen.back().delivery.withinShift);
  EXPECT_TRUE(seen.back().balcony.open);
  EXPECT_EQ(seen.back().store.id, "store-2");
  const std::string before = seen.back().delivery.detailLabel;

  // The time is now 07:01:29, already inside the shift, yet the view is unchanged because it is
  // recomputed on a tick, not continuously. One more second completes the minute since the start
  // and brings the tick.
  time_->advance(seconds(59));
  test::pumpPending();
  EXPECT_FALSE(seen.back().delivery.withinShift) << "no tick yet";
  time_->advance(seconds(1));
  test::pumpPending();
  EXPECT_TRUE(seen.back().delivery.withinShift) << "07:01:30 lies in the 07:01 shift";
  EXPECT_NE(seen.back().delivery.detailLabel, before);
}

TEST_F(StoreStatusViewTest, AManualLegIgnoresItsHoursAndNoStoreGivesNoView) {
  {
    ProviderContainer container(overrides(store("manual")));
    const auto view = container.read(storeStatusViewProvider);
    ASSERT_TRUE(view);
    // The store has the same opening hours as in the test above, but in manual mode they give
    // neither an opening nor a next change.
    EXPECT_FALSE(view->delivery.open);
    EXPECT_EQ(view->delivery.nextChange, std::nullopt);
    EXPECT_EQ(view->summary.tone, StoreStatusTone::mixed);
  }
  // Without an active store the provider yields nothing, rather than a view with empty fields.
  ProviderContainer container(overrides(std::nullopt));
  EXPECT_EQ(container.read(storeStatusViewProvider), std::nullopt);
}

}  // namespace
}  // namespace store_status_view_test
}  // namespace pdv
