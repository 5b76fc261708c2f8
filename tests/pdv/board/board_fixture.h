/*
 * Gives board tests a provider container they can steer, plus short builders for orders and times.
 * The fixture overrides the tenant, store, queue, scheduler, clock and filter settings providers,
 * so code that reads them gets the test's values. A test builds orders with boardOrder(), passes
 * them to store(), which writes them, announces the change and pumps the main loop, and then reads
 * or listens to providers on container_.
 */
#pragma once
// The board state over the real record stores and change bus of a provider
// container: one tenant and store, an outgoing queue in memory, and a
// virtual clock in São Paulo time that drives every timer.

#include <date/tz.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/data/store_registry.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/session/session_providers.h"
#include "pdv/settings/settings_notifier.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

inline UtcTime at(const std::string& iso) {
  return UtcDateTimeConverter::fromJson(iso);
}

// The tenant and store match the starting values of testTenant and testStoreId, so an order
// belongs to the active store unless a test moves it. The control repeats the id, and the update
// time repeats the creation time, by default 12:00 of the fixture's day in São Paulo; a test that
// needs them apart sets them afterwards.
inline OrderModel boardOrder(const std::string& id, const std::string& status,
                             const std::string& type = "balcony",
                             const std::string& createdAt = "2024-03-05T15:00:00Z") {
  OrderModel order;
  order.id = id;
  order.tenantId = "tenant-1";
  order.storeId = "store-1";
  order.saleschannel = "pdv";
  order.type = type;
  order.control = id;
  order.statusCurrent = status;
  order.createdAt = at(createdAt);
  order.updatedAt = order.createdAt;
  return order;
}

// Keeps the order of the input, so a comparison with the result checks the ranking as well as the
// members.
inline std::vector<std::string> idsOf(const std::vector<std::shared_ptr<OrderModel>>& orders) {
  std::vector<std::string> ids;
  for (const auto& order : orders) {
    ids.push_back(order->id);
  }
  return ids;
}

// A text the test changes, starting at a given value.
class TestText : public TestValue<std::optional<std::string>> {
 public:
  explicit TestText(std::optional<std::string> initial) : initial_(std::move(initial)) {}

 protected:
  std::optional<std::string> build(Ref&) override { return initial_; }

 private:
  std::optional<std::string> initial_;
};

inline const NotifierProvider<TestValue<std::optional<OrderFilterSettings>>> testFilterSettings{
    "testFilterSettings"};
// Watched by both tenant overrides of the fixture, so one change moves the session's tenant and
// the current tenant together.
inline const NotifierProvider<TestText> testTenant{
    "testTenant", [] { return std::make_shared<TestText>("tenant-1"); }};
inline const NotifierProvider<TestText> testStoreId{
    "testStoreId", [] { return std::make_shared<TestText>("store-1"); }};

class BoardFixture : public ::testing::Test {
 protected:
  // Tuesday 2024-03-05 15:30 in São Paulo.
  static constexpr std::string_view kNow = "2024-03-05T18:30:00Z";

  explicit BoardFixture(std::vector<Override> extra = {})
      : time_(at(std::string(kNow))), container_(overrides(std::move(extra))) {}
  // Disposes the container while time_ and queue_ are still alive, since its scheduler and clock
  // point straight at time_.
  ~BoardFixture() override { container_.dispose(); }

  std::vector<Override> overrides(std::vector<Override> extra) {
    time_.setLocalZone(date::locate_zone("America/Sao_Paulo"));
    // Points at time_ with an empty owner, so the pointer never deletes it: the clock is a plain
    // member of the fixture. The scheduler and the clock share this one object, which keeps timers
    // and the current time in step.
    std::shared_ptr<VirtualTime> time(std::shared_ptr<void>(), &time_);
    std::vector<Override> list{
        overrideWith(sessionTenantIdProvider, [](Ref& ref) { return ref.watch(testTenant); }),
        overrideWith(activeStoreIdProvider, [](Ref& ref) { return ref.watch(testStoreId); }),
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)),
        overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time)),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(time)),
        overrideWith(filterSettingsProvider,
                     [](Ref& ref) { return ref.watch(testFilterSettings); }),
        overrideWith(currentTenantIdProvider, [](Ref& ref) { return ref.watch(testTenant); }),
    };
    for (Override& o : extra) {
      list.push_back(std::move(o));
    }
    return list;
  }

  // Stores the orders and announces the change, as a sync batch does.
  void store(const std::vector<OrderModel>& orders) {
    auto registry = container_.read(storeRegistryProvider);
    for (const OrderModel& order : orders) {
      registry->orders.upsert(order);
    }
    // Sent once, after the last upsert, so a reader that reloads on it finds the whole batch.
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    settle();
  }

  // Lets the stores' reads and the posted deliveries run.
  void settle() { EXPECT_TRUE(pumpUntilIdle()); }

  VirtualTime time_;
  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  ProviderContainer container_;  // last: built from the members above
};

}  // namespace pdv::test
