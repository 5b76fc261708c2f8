#include "pdv/store_status/store_status_view.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/providers/time_providers.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace {

using std::chrono::seconds;

// Monday 2024-01-15 10:00:30 UTC, 07:00:30 in São Paulo.
constexpr std::chrono::sys_seconds kStart{seconds{1705312830}};

StoreModel store(const char* deliveryMode) {
  boost::json::object json = boost::json::parse(R"({
    "id": "store-2", "tenant_id": "tenant-1", "name": "Quiosque",
    "digital_menu_enabled": false, "tz": "America/Sao_Paulo",
    "palette": "blue", "color_scheme": "dark",
    "config": {
      "table": {"enable": false}, "command": {"enable": false},
      "tracker": {"store": false, "site": false},
      "delivery": {"status": "closed", "status_mode": "auto"},
      "balcony": {"status": "opened", "status_mode": "manual", "min_time": 0, "max_time": 0},
      "cashier": {"enabled": false}},
    "delivery_opening_hours": [{"id": "h1", "day": "monday", "open": "07:01", "close": "12:00"}],
    "balcony_opening_hours": [],
    "is_active": true,
    "created_at": "2024-01-10T12:00:00.000Z", "updated_at": "2024-01-10T12:00:00.000Z"})")
                                 .as_object();
  json["config"].as_object()["delivery"].as_object()["status_mode"] = deliveryMode;
  return StoreModel::fromJson(json);
}

class StoreStatusViewTest : public ::testing::Test {
 protected:
  struct PumpOnExit {
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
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
    EXPECT_FALSE(view->delivery.open);
    EXPECT_EQ(view->delivery.nextChange, std::nullopt);
    EXPECT_EQ(view->summary.tone, StoreStatusTone::mixed);
  }
  ProviderContainer container(overrides(std::nullopt));
  EXPECT_EQ(container.read(storeStatusViewProvider), std::nullopt);
}

}  // namespace
}  // namespace pdv
