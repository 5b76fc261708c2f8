// The courier board in the application's wiring: the stand-in's courier
// service changes its model, announces it over the sync connection, and the
// board follows through the sync engine's courier feeds.
#include <gtest/gtest.h>

#include "core/net/soup_http_stream_client.h"
#include "core/providers/time_providers.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "tests/core/sync/sync_orchestrator_test_support.h"
#include "tools/standin-server/courier_service.h"

namespace pdv {
namespace courier_board_sync_test {
namespace {

using namespace std::chrono_literals;

// Adds the courier service to the orchestrator harness's server. The store is enabled in the
// constructor, before any container exists, so the first board load already finds the service.
class CourierBoardSyncTest : public test::OrchestratorHarness {
 protected:
  CourierBoardSyncTest() : couriers_(standin::CourierService::install(*server_)) {
    couriers_->enableStore("store-1");
  }

  // Builds the container, connects, and then starts to watch the board, in that order. It is a
  // separate step so that a test can prepare the service first.
  void start() {
    std::vector<Override> overrides = commonOverrides();
    overrides.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    // A shared_ptr built from an empty owner points at time_ without owning it, so releasing it
    // does not delete the fixture's member. It is valid just as long as the fixture lives; the
    // clock below works the same way.
    overrides.push_back(overrideWithValue(
        schedulerProvider, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)));
    overrides.push_back(
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)));
    overrides.push_back(
        overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")));
    overrides.push_back(overrideWith(syncAppConfigProvider, [](Ref&) {
      return SyncAppConfig{.resources = applicationPullList(),
                           .onOrdersSynced = [](const std::vector<OrderModel>&) { return ready(); },
                           .onReconnected = [] {}};
    }));
    startContainer(std::move(overrides));
    connectAndSync();
    // The listener has nothing to do, since the tests read the state through board(). Holding the
    // subscription keeps the board listened to between those reads.
    boardWatch_.emplace(container_->listen(courierBoardProvider, [](const CourierBoardState&) {}));
  }

  const CourierBoardState& board() { return container_->read(courierBoardProvider); }

  std::shared_ptr<standin::CourierService> couriers_;
  // Declared here and not in the base, so it is destroyed before the harness's container_.
  std::optional<ProviderSubscription> boardWatch_;
};

TEST_F(CourierBoardSyncTest, TheBoardFollowsTheServicesPushes) {
  start();
  ASSERT_TRUE(pumpFor([&] { return board().enabled; }));
  EXPECT_TRUE(board().shifts.empty());

  couriers_->startShift(standin::CourierShiftStart{.storeId = "store-1",
                                                   .courierId = "courier-1",
                                                   .courierName = "Paulo Motoboy",
                                                   .startedAt = serverNow() - 20min});
  ASSERT_TRUE(pumpFor([&] { return board().shifts.size() == 1; }));
  EXPECT_TRUE(container_->read(courierAtStoreProvider));

  // A dispatch made elsewhere reaches the board as pushes.
  HttpCourierAppService elsewhere(
      server_->baseUrl(), [] { return ready(std::optional<std::string>("standin-token")); },
      std::make_shared<SoupHttpStreamClient>(
          std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
      std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_));
  // This service does not come from the container, so the board can learn of the route only
  // through what the server announces.
  const CourierRoute route = await(elsewhere.dispatch("store-1", "courier-1", {"o-1"}));
  ASSERT_TRUE(pumpFor([&] { return board().stopsByOrderId.contains("o-1"); }));
  EXPECT_EQ(board().shifts.at(0).state, CourierShiftState::onRoute);
  EXPECT_FALSE(container_->read(courierAtStoreProvider));

  // "o-1" is the route's one stop, so delivering it finishes the route. The route itself stays on
  // the board, while its stop leaves stopsByOrderId.
  couriers_->resolveStop(route.id, "o-1", "delivered", serverNow());
  ASSERT_TRUE(pumpFor([&] { return board().stopsByOrderId.empty(); }));
  EXPECT_EQ(board().routes.find(route.id)->status, CourierRouteStatus::finished);
  // Pumped again because the courier's return to the store need not arrive together with the end
  // of the route.
  EXPECT_TRUE(pumpFor([&] { return container_->read(courierAtStoreProvider); }));
}

}  // namespace
}  // namespace courier_board_sync_test
}  // namespace pdv
