// The courier board against the stand-in courier service on virtual time:
// loads, the merging of pushes that arrive during a load, retries and
// reload coalescing, store changes, pairings and the derived facts.
#include "pdv/couriers/courier_board.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/signal.h"
#include "core/config/app_config.h"
#include "core/models/courier/courier_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/board/board_courier_port.h"
#include "pdv/couriers/courier_board_binding.h"
#include "pdv/couriers/courier_events.h"
#include "tests/pdv/couriers/courier_service_harness.h"

namespace pdv {
namespace courier_board_test {
namespace {

using namespace std::chrono_literals;
using standin::CourierScript;
using Couriers = std::vector<std::shared_ptr<CourierModel>>;

// Gives the real courier service provider a session with a fixed token and nothing else. Its tasks
// are complete when returned, so asking for the token adds no waiting to a load.
class StandinTokenSession final : public SessionSource {
 public:
  Task<std::optional<std::string>> accessToken() override {
    return ready(std::optional<std::string>("standin-token"));
  }
  std::optional<SessionCredentials> getCredentials() override { return std::nullopt; }
  Task<std::optional<std::string>> lastTenantId() override {
    return ready(std::optional<std::string>());
  }
  Task<void> tryRestoreSession() override { return ready(); }
  Task<void> onSocketAuthRejected() override { return ready(); }
};

// Turns a Signal into the feed shape the event providers expect. The signal is captured by
// reference, so it has to outlive the container that listens to it; the fixture sees to that by
// resetting the container first.
template <class T>
CourierEventFeed<T> feedOf(Signal<T>& signal) {
  return [&signal](std::function<void(const T&)> listener) {
    return signal.listen(std::move(listener));
  };
}

// The id is what matters for the board: a pushed shift is matched by its courierId against these
// rows, and one without a row is dropped.
std::shared_ptr<CourierModel> courierRow(const std::string& id) {
  auto courier = std::make_shared<CourierModel>();
  courier->id = id;
  courier->storeId = "store-1";
  courier->name = "Motoboy " + id;
  courier->isActive = true;
  return courier;
}

class CourierBoardTest : public test::CourierServiceHarness {
 protected:
  // Ends the container while the members its callbacks use still exist. By default members go in
  // reverse order of declaration, so seen_, which the board listener writes to, would be gone
  // before container_.
  ~CourierBoardTest() override { container_.reset(); }

  // The real courier service provider over the stand-in; the pushes, the
  // store's couriers and the connection state are the test's own.
  void build(bool realtime = false) {
    // store_ is read when the store provider runs, not here. A test therefore sets it before
    // build(), or changes it later and invalidates the provider.
    AppConfig config = AppConfig::withServer(server_->baseUrl(), "");
    std::vector<Override> overrides{
        overrideWithValue(appConfigProvider, config),
        overrideWithValue(schedulerProvider, scheduler()),
        overrideWithValue(clockProvider, clock()),
        overrideWithValue(sessionSourceProvider,
                          std::shared_ptr<SessionSource>(std::make_shared<StandinTokenSession>())),
        overrideWith(activeStoreIdProvider, [this](Ref&) { return store_; }),
        overrideWithValue(courierShiftEventsProvider, feedOf(shiftEvents_)),
        overrideWithValue(courierRouteEventsProvider, feedOf(routeEvents_)),
        overrideWithValue(courierPairingEventsProvider, feedOf(pairingEvents_)),
        overrideWith(allCouriersProvider,
                     [this](Ref&) { return StreamSource<Couriers>(storeCouriers_); }),
        overrideWith(connectionStateStreamProvider,
                     [this](Ref&) { return StreamSource<ConnectionStatus>(connection_); }),
    };
    // What route assembly reads of the board, bound as the application binds it.
    for (Override& port : courierRoutePortOverrides()) {
      overrides.push_back(std::move(port));
    }
    container_ = std::make_unique<ProviderContainer>(std::move(overrides));
    // Watched before a state is emitted below, so that the emission finds a listener.
    connectionWatch_ = container_->listen(connectionStateStreamProvider,
                                          [](const AsyncValue<ConnectionStatus>&) {});
    // This comes before the board is listened to. A turn to realtime afterwards makes the board
    // load again, and the first load would then be followed by a second that the tests' request
    // counts do not expect.
    if (realtime) {
      setConnection(SyncConnectionState::realtime);
    }
    // Keeps a copy of each state the listener receives, so that a test can also look at states
    // that were shown for a moment and then replaced.
    boardWatch_ = container_->listen(courierBoardProvider,
                                     [this](const CourierBoardState& s) { seen_.push_back(s); });
  }

  // Emits the state and waits until the provider reports it, so the caller can rely on it at the
  // next line. A failed ASSERT leaves this helper but not the test that called it.
  void setConnection(SyncConnectionState state) {
    connection_.emit(ConnectionStatus{.state = state, .error = std::nullopt, .attempt = 0});
    ASSERT_TRUE(pumpRealOnly([&] {
      const auto& value = container_->read(connectionStateStreamProvider);
      return value.hasValue() && value.value().state == state;
    }));
  }

  void loadCouriers(std::vector<std::string> ids) {
    Couriers rows;
    for (const std::string& id : ids) {
      rows.push_back(courierRow(id));
    }
    storeCouriers_.emit(rows);
    ASSERT_TRUE(pumpRealOnly([&] { return container_->read(allCouriersProvider).hasValue(); }));
  }

  const CourierBoardState& board() { return container_->read(courierBoardProvider); }
  CourierBoardController& controller() { return container_->read(courierBoardProvider.notifier()); }

  // Counts from the server's log, so a load that failed or whose answer was thrown away counts
  // too. Dispatches go to another path and do not count.
  std::size_t boardRequests() const {
    std::size_t count = 0;
    for (const auto& request : couriers_->requests()) {
      count += request.path == "/courier-board" ? 1 : 0;
    }
    return count;
  }

  // Runs the loop (virtual time moving only while nothing real is in
  // flight) until the board has been asked `count` times and its answer is
  // applied, then lets what that started finish.
  void awaitBoardRequests(std::size_t count) {
    // The number is the total since the test began, not an increase. The wait accepts more than
    // that; the exact comparison comes after settling, so one load too many is caught there and
    // does not turn into an endless wait.
    ASSERT_TRUE(pumpFor([&] { return boardRequests() >= count && !controller().isLoading(); }))
        << "board requests";
    settle();
    EXPECT_EQ(boardRequests(), count);
  }

  // Real I/O and posted work only, until none is left in flight.
  void settle() { ASSERT_TRUE(test::pumpUntilIdle()); }

  template <class T>
  void push(Signal<T>& signal, const T& record) {
    // Settling runs the consequences of the push but does not move virtual time. Retry timers and
    // answers held back by a script therefore stay pending while pushes are applied.
    signal.emit(record);
    settle();
  }

  // The start is given as an age, since the board judges an open shift by how long ago it began.
  // endedAt stays unset, which makes the shift an open one.
  CourierShiftView shiftView(const std::string& shiftId, const std::string& courierId,
                             std::chrono::seconds startedAgo,
                             CourierShiftState state = CourierShiftState::atStore) {
    CourierShiftView shift;
    shift.shiftId = shiftId;
    shift.courierId = courierId;
    shift.startedAt = serverNow() - startedAgo;
    shift.state = state;
    return shift;
  }

  // Builds a route for courier c-1 whose stop ids come from the order ids, "o-1" becoming
  // "stop-o-1". Those differ from the ids the server assigns, so a test that imitates a push about
  // a dispatched route has to copy the real stop ids in.
  CourierRoute routeOf(const std::string& routeId, CourierRouteStatus status,
                       std::vector<std::pair<std::string, CourierStopStatus>> stops,
                       const std::string& store = kStore) {
    CourierRoute route;
    route.id = routeId;
    route.storeId = store;
    route.courierId = "c-1";
    route.status = status;
    route.createdAt = serverNow();
    for (const auto& [order, stopStatus] : stops) {
      CourierRouteStop stop;
      stop.id = "stop-" + order;
      stop.orderId = order;
      stop.status = stopStatus;
      route.stops.push_back(stop);
    }
    return route;
  }

  CourierPairing pairingOf(const std::string& id, CourierPairingStatus status,
                           const std::string& store = kStore) {
    CourierPairing pairing;
    pairing.id = id;
    pairing.storeId = store;
    pairing.status = status;
    return pairing;
  }

  // Returns the ids in the order the board holds them, which the comparisons rely on.
  std::vector<std::string> pendingPairingIds() {
    std::vector<std::string> ids;
    for (const CourierPairing& pairing : board().pendingPairings) {
      ids.push_back(pairing.id);
    }
    return ids;
  }

  std::optional<std::string> store_ = std::string(kStore);
  Signal<CourierShiftView> shiftEvents_;
  Signal<CourierRoute> routeEvents_;
  Signal<CourierPairing> pairingEvents_;
  Signal<Couriers> storeCouriers_;
  Signal<ConnectionStatus> connection_;
  std::unique_ptr<ProviderContainer> container_;
  std::optional<ProviderSubscription> connectionWatch_;
  std::optional<ProviderSubscription> boardWatch_;
  // Filled by the board listener set up in build().
  std::vector<CourierBoardState> seen_;
};

TEST_F(CourierBoardTest, LoadsTheStoresBoardWithOnlyFreshOpenShifts) {
  startShift("c-1", 959min);  // 15 h 59 min ago
  // One second beyond the 16 hours, while c-1 above is one minute short of them, so the two shifts
  // stand on either side of the limit.
  couriers_->startShift({kStore, "c-2", "Ana", serverNow() - 16h - 1s, "at_store"});
  couriers_->endShift(startShift("c-3", 300min), serverNow() - 10min);
  auto service = client();
  // Dispatched before build(), so the route belongs to the first loaded board and needs no push.
  const CourierRoute route = awaitRealOnly(service->dispatch(kStore, "c-1", {"o-1", "o-2"}));
  build();
  awaitBoardRequests(1);

  ASSERT_TRUE(board().enabled);
  ASSERT_EQ(board().shifts.size(), 1u);
  EXPECT_EQ(board().shifts[0].courierId, "c-1");
  ASSERT_EQ(board().recentShifts.size(), 1u);
  EXPECT_EQ(board().recentShifts[0].courierId, "c-3");
  ASSERT_EQ(board().routes.size(), 1u);
  EXPECT_EQ(board().stopsByOrderId.at("o-2").id, route.stops.at(1).id);
  EXPECT_TRUE(container_->read(courierAppEnabledProvider));
  EXPECT_EQ(container_->read(courierRoutesOnBoardProvider).size(), 1u);
  using Ids = std::vector<std::string>;
  // The ids of the orders on a route follow the order of its stops.
  EXPECT_EQ(container_->read(routedOrderIdsProvider), (Ids{"o-1", "o-2"}));
  EXPECT_EQ(container_->read(couriersAtStoreProvider), Ids{}) << "c-1 left on the route";
  const RouteSuggestion suggestion =
      awaitRealOnly(container_->read(routeSuggestionServiceProvider)->suggestRoutes(kStore));
  EXPECT_TRUE(suggestion.routes.empty()) << "no delivery order is waiting in this store";

  // Someone at the store counts only while the connection is realtime.
  couriers_->startShift({kStore, "c-4", "Bia", serverNow(), "at_store"});
  // The new shift reaches just the server, since the pushes here are the test's own. Without this
  // load the board would not learn of c-4.
  controller().scheduleLoad();
  awaitBoardRequests(2);
  // The list of couriers at the store does not depend on the connection, whereas the single fact
  // below it does.
  EXPECT_EQ(container_->read(couriersAtStoreProvider), (Ids{"c-4"}));
  EXPECT_FALSE(container_->read(courierAtStoreProvider));
  setConnection(SyncConnectionState::realtime);
  awaitBoardRequests(3);  // the turn to realtime reloads
  EXPECT_TRUE(container_->read(courierAtStoreProvider));
  setConnection(SyncConnectionState::reconnecting);
  // The answer changes with the connection alone; the board still has c-4, and no load is needed.
  EXPECT_FALSE(container_->read(courierAtStoreProvider));
}

TEST_F(CourierBoardTest, AStoreWithoutTheServiceIsDisabledAndNeverRetried) {
  store_ = "store-without-couriers";
  // Realtime matters here: it is the state in which a failed load is tried again. With no timer
  // pending even so, the missing service is shown to be an answer and not a failure.
  build(true);
  awaitBoardRequests(1);
  EXPECT_FALSE(board().enabled);
  EXPECT_FALSE(time_.timeUntilNextTimer().has_value());
  EXPECT_TRUE(container_->read(courierRoutesOnBoardProvider).empty());
  EXPECT_FALSE(container_->read(courierAtStoreProvider));
}

TEST_F(CourierBoardTest, FailedLoadsRetryAfter15Then30ThenEvery60sOnlyWhileRealtime) {
  // Four failures are scripted. The fifth request gets the server's ordinary answer, which ends
  // the retries.
  for (int i = 0; i < 4; ++i) {
    couriers_->script("GET", "/courier-board", CourierScript::reply(500, "{}"));
  }
  build(true);
  std::vector<std::chrono::seconds> waits;
  auto last = time_.monotonic();
  // Each round lets virtual time run to the next request and notes how long that took. The first
  // load starts at once, the waits after the first three failures are 15, 30 and 60 seconds, and
  // the one after the fourth stays at 60.
  for (std::size_t n = 1; n <= 5; ++n) {
    awaitBoardRequests(n);
    waits.push_back(std::chrono::duration_cast<std::chrono::seconds>(time_.monotonic() - last));
    last = time_.monotonic();
  }
  EXPECT_EQ(waits, (std::vector<std::chrono::seconds>{0s, 15s, 30s, 60s, 60s}));
  EXPECT_TRUE(board().enabled);
  EXPECT_FALSE(time_.timeUntilNextTimer().has_value());

  // A success resets the count; outside realtime a failure is not retried
  // until the connection turns realtime again.
  setConnection(SyncConnectionState::reconnecting);
  couriers_->script("GET", "/courier-board", CourierScript::reply(503, "{}"));
  controller().scheduleLoad();
  awaitBoardRequests(6);
  // A failed reload also switches off a board that had loaded well before.
  EXPECT_FALSE(board().enabled);
  EXPECT_FALSE(time_.timeUntilNextTimer().has_value());
  // Scripted before the connection turns, because that turn starts the load at once and the answer
  // has to be ready for it.
  couriers_->script("GET", "/courier-board", CourierScript::reply(503, "{}"));
  setConnection(SyncConnectionState::realtime);
  awaitBoardRequests(7);
  last = time_.monotonic();
  awaitBoardRequests(8);
  // Two failures in a row lie behind this wait, yet it is the first step of 15 s and not 30 s. The
  // failure outside realtime does not lengthen the wait.
  EXPECT_EQ(time_.monotonic() - last, 15s);
  EXPECT_TRUE(board().enabled);
}

TEST_F(CourierBoardTest, LoadsAskedForDuringALoadMakeExactlyOneMore) {
  startShift("c-1", 5min);
  // The first answer, late and stale, names a route the second does not.
  couriers_->script(
      "GET", "/courier-board",
      CourierScript::reply(200, R"({"items":[{"shifts":[],"routes":[{"id":"r-stale",)"
                                R"("store_id":"store-1","courier_id":"c-1","status":"active",)"
                                R"("created_at":"2024-05-01T12:00:00Z","stops":[]}]}]})")
          .after(5s));
  build();
  // Waits until the first request is at the server. Its answer is held for 5 s of virtual time,
  // which does not move here, so the next three calls are certain to fall within the load.
  ASSERT_TRUE(pumpRealOnly([&] { return boardRequests() == 1; }));
  controller().scheduleLoad();
  controller().scheduleLoad();
  controller().scheduleLoad();
  awaitBoardRequests(2);
  EXPECT_TRUE(board().enabled);
  EXPECT_EQ(board().shifts.size(), 1u);
  // Looking at the last state would not be enough: the late answer must not be shown even briefly
  // before the second one replaces it.
  for (const CourierBoardState& state : seen_) {
    EXPECT_EQ(state.routes.find("r-stale"), nullptr);
  }
}

TEST_F(CourierBoardTest, PushesDuringALoadApplyAtOnceAndAgainOnTheLoadedBoard) {
  startShift("c-1", 30min);
  auto service = client();
  // r-1 is finished with o-1 delivered; r-2 is active with o-2 delivered
  // and o-3 on its way.
  const CourierRoute first = awaitRealOnly(service->dispatch(kStore, "c-1", {"o-1"}));
  // "o-1" is the only stop, so this delivery finishes the first route before the second one is
  // dispatched to the same courier.
  couriers_->resolveStop(first.id, "o-1", "delivered", serverNow());
  const CourierRoute second = awaitRealOnly(service->dispatch(kStore, "c-1", {"o-2", "o-3"}));
  couriers_->resolveStop(second.id, "o-2", "delivered", serverNow());
  // Without a reply of its own the script delays the server's real answer, so the board that
  // arrives after 5 s holds both routes as they stand.
  couriers_->script("GET", "/courier-board", CourierScript{}.after(5s));
  build();
  ASSERT_TRUE(pumpRealOnly([&] { return boardRequests() == 1; }));

  // Older pushes arrive while the answer is on its way.
  CourierRoute staleFirst =
      routeOf(first.id, CourierRouteStatus::active, {{"o-1", CourierStopStatus::pending}});
  // routeOf made up a stop id. With the server's id in its place, the push speaks of the same stop
  // the loaded board has.
  staleFirst.stops[0].id = first.stops[0].id;
  push(routeEvents_, staleFirst);
  EXPECT_EQ(board().routes.find(first.id)->status, CourierRouteStatus::active);  // at once
  CourierRoute staleSecond =
      routeOf(second.id, CourierRouteStatus::active,
              {{"o-2", CourierStopStatus::pending}, {"o-3", CourierStopStatus::pending}});
  staleSecond.stops[0].id = second.stops[0].id;
  staleSecond.stops[1].id = second.stops[1].id;
  push(routeEvents_, staleSecond);
  // The server does not know this route, nor the pairing below. If they are on the board after the
  // load, they were put there by applying the pushes again.
  push(routeEvents_,
       routeOf("r-new", CourierRouteStatus::active, {{"o-9", CourierStopStatus::pending}}));
  push(pairingEvents_, pairingOf("p-1", CourierPairingStatus::claimed));

  // The total is still one: pushes that arrive during a load do not cause another.
  awaitBoardRequests(1);
  ASSERT_TRUE(pumpFor([&] { return board().enabled; }));
  // The loaded board wins where it knows better; the new route and the
  // pairing were replayed on top of it.
  EXPECT_EQ(board().routes.find(first.id)->status, CourierRouteStatus::finished);
  // The push that was applied again said pending for "o-2", and the loaded delivered stays.
  EXPECT_EQ(board().routes.find(second.id)->stops.at(0).status, CourierStopStatus::delivered);
  EXPECT_EQ(board().stopsByOrderId.at("o-3").status, CourierStopStatus::pending);
  // The delivered stop of the finished route is not listed by order, unlike the pending stop of
  // the active one.
  EXPECT_FALSE(board().stopsByOrderId.contains("o-1"));
  EXPECT_EQ(board().stopsByOrderId.at("o-9").orderId, "o-9");
  EXPECT_EQ(pendingPairingIds(), std::vector<std::string>{"p-1"});
  EXPECT_EQ(board().routes.inOrder().back().id, "r-new");
}

TEST_F(CourierBoardTest, RouteEventsKeepFinalOutcomesAndNeverReviveAnEndedRoute) {
  build();
  awaitBoardRequests(1);
  // The steps build on each other, since they all speak of route "r-1". A step inserted or moved
  // changes what the later ones start from.
  const struct {
    const char* name;
    CourierRoute event;
    CourierRouteStatus routeAfter;
    std::vector<CourierStopStatus> stopsAfter;
  } steps[] = {
      {"new route",
       routeOf("r-1", CourierRouteStatus::active,
               {{"o-1", CourierStopStatus::delivered}, {"o-2", CourierStopStatus::unknown}}),
       CourierRouteStatus::active,
       {CourierStopStatus::delivered, CourierStopStatus::unknown}},
      {"pending never undoes a final outcome, an unknown one gives way",
       routeOf("r-1", CourierRouteStatus::active,
               {{"o-1", CourierStopStatus::pending}, {"o-2", CourierStopStatus::pending}}),
       CourierRouteStatus::active,
       {CourierStopStatus::delivered, CourierStopStatus::pending}},
      {"a final outcome may change into another",
       routeOf("r-1", CourierRouteStatus::active,
               {{"o-1", CourierStopStatus::failed}, {"o-2", CourierStopStatus::pending}}),
       CourierRouteStatus::active,
       {CourierStopStatus::failed, CourierStopStatus::pending}},
      {"finished is applied",
       routeOf("r-1", CourierRouteStatus::finished, {{"o-1", CourierStopStatus::failed}}),
       CourierRouteStatus::finished,
       {CourierStopStatus::failed}},
      {"active again is ignored",
       routeOf("r-1", CourierRouteStatus::active, {{"o-1", CourierStopStatus::pending}}),
       CourierRouteStatus::finished,
       {CourierStopStatus::failed}},
      {"another store's route is ignored",
       routeOf("r-1", CourierRouteStatus::canceled, {}, "store-2"),
       CourierRouteStatus::finished,
       {CourierStopStatus::failed}},
  };
  // The route is looked up anew after each push, because a pointer from an earlier state need not
  // be valid once the board has changed. When "finished" arrives with one stop, the stop "o-2"
  // disappears: the list follows the event, and earlier outcomes are kept just for stops it still
  // names.
  for (const auto& step : steps) {
    push(routeEvents_, step.event);
    const CourierRoute* route = board().routes.find("r-1");
    ASSERT_NE(route, nullptr) << step.name;
    EXPECT_EQ(route->status, step.routeAfter) << step.name;
    std::vector<CourierStopStatus> stops;
    for (const CourierRouteStop& stop : route->stops) {
      stops.push_back(stop.status);
    }
    EXPECT_EQ(stops, step.stopsAfter) << step.name;
  }
  EXPECT_TRUE(board().stopsByOrderId.empty());  // no stop of a finished route
}

TEST_F(CourierBoardTest, ShiftPushesBeforeTheCouriersAreReadWaitForThem) {
  startShift("c-1", 60min);
  build();
  awaitBoardRequests(1);
  // A shift that comes with the loaded board shows without the couriers having been read; only
  // pushed shifts wait for them.
  ASSERT_EQ(board().shifts.size(), 1u);

  // The couriers are not read yet. A push that a later board load already
  // answered is not applied again...
  push(shiftEvents_, shiftView("s-9", "c-1", 90min, CourierShiftState::busyElsewhere));
  // This load replaces the waiting "s-9". Had that push been applied later, c-1 would end as
  // busyElsewhere, but the final list says atStore.
  controller().scheduleLoad();
  awaitBoardRequests(2);
  // ...while one that came after the load waits instead of being lost.
  push(shiftEvents_, shiftView("s-2", "c-2", 5min));
  push(shiftEvents_, shiftView("s-3", "c-unknown", 5min));
  EXPECT_EQ(board().shifts.size(), 1u);

  // Reading the couriers releases the waiting pushes. "s-2" is applied, and "s-3" is dropped
  // because c-unknown is not among the rows.
  loadCouriers({"c-1", "c-2"});
  std::vector<std::string> couriers;
  for (const CourierShiftView& shift : board().shifts) {
    couriers.push_back(shift.courierId + ":" + std::string(shift.state.name()));
  }
  EXPECT_EQ(couriers, (std::vector<std::string>{"c-1:atStore", "c-2:atStore"}));
}

TEST_F(CourierBoardTest, ShiftPushesReplaceTheCouriersShiftAndKeepEndedOnesNewestFirst) {
  build();
  awaitBoardRequests(1);
  // With the couriers read first, the pushes below apply at once instead of waiting.
  loadCouriers({"c-1", "c-2"});
  const auto courierShifts = [this] {
    std::vector<std::string> out;
    for (const CourierShiftView& shift : board().shifts) {
      out.push_back(shift.shiftId);
    }
    return out;
  };
  const auto recentShifts = [this] {
    std::vector<std::string> out;
    for (const CourierShiftView& shift : board().recentShifts) {
      out.push_back(shift.shiftId);
    }
    return out;
  };

  push(shiftEvents_, shiftView("s-1", "c-1", 120min));
  push(shiftEvents_, shiftView("s-2", "c-2", 60min));
  // A courier has one open shift on the board, so "s-3" removes "s-1" of the same courier.
  push(shiftEvents_, shiftView("s-3", "c-1", 10min, CourierShiftState::onRoute));
  EXPECT_EQ(courierShifts(), (std::vector<std::string>{"s-2", "s-3"}));
  push(shiftEvents_, shiftView("s-4", "c-9", 1min));  // not the store's courier
  EXPECT_EQ(courierShifts(), (std::vector<std::string>{"s-2", "s-3"}));

  CourierShiftView ended = shiftView("s-2", "c-2", 60min);
  // The same shift id with an end time moves "s-2" from the open shifts to the recent ones.
  ended.endedAt = serverNow() - 30min;
  push(shiftEvents_, ended);
  CourierShiftView endedEarlier = shiftView("s-1", "c-1", 120min);
  endedEarlier.endedAt = serverNow() - 50min;
  push(shiftEvents_, endedEarlier);
  // The order follows the end of the shift and not the arrival of the push: "s-1" came last but
  // ended 50 minutes ago, against 30 for "s-2".
  EXPECT_EQ(recentShifts(), (std::vector<std::string>{"s-2", "s-1"}));
  EXPECT_TRUE(courierShifts().empty());  // the ended shift took c-1's place too
  ended.endedAt = serverNow() - 55min;   // a correction of s-2 moves it
  // Pushing "s-2" a second time replaces its entry, so the list keeps two. Its end is now 55
  // minutes ago, which puts it behind "s-1".
  push(shiftEvents_, ended);
  EXPECT_EQ(recentShifts(), (std::vector<std::string>{"s-1", "s-2"}));

  // A shift that started 16 hours and a second ago is no longer open.
  push(shiftEvents_, shiftView("s-5", "c-1", 16h + 1s));
  EXPECT_TRUE(courierShifts().empty());
}

TEST_F(CourierBoardTest, DecidedPairingsNeverComeBack) {
  build();
  awaitBoardRequests(1);
  push(pairingEvents_, pairingOf("p-1", CourierPairingStatus::claimed));
  push(pairingEvents_, pairingOf("p-2", CourierPairingStatus::claimed));
  // The pairing of another store is not taken in, so it is missing from the list below.
  push(pairingEvents_, pairingOf("p-3", CourierPairingStatus::claimed, "store-2"));
  EXPECT_EQ(pendingPairingIds(), (std::vector<std::string>{"p-1", "p-2"}));

  // dropPairing records a decision made at this terminal. The server may still push the pairing as
  // claimed, and that must not bring it back.
  controller().dropPairing("p-1");
  push(pairingEvents_, pairingOf("p-1", CourierPairingStatus::claimed));
  // An end that arrives as a push, here an expiry, is remembered the same way, so the later
  // claimed push for "p-2" has no effect.
  push(pairingEvents_, pairingOf("p-2", CourierPairingStatus::expired));
  push(pairingEvents_, pairingOf("p-2", CourierPairingStatus::claimed));
  EXPECT_TRUE(pendingPairingIds().empty());

  push(pairingEvents_, pairingOf("p-4", CourierPairingStatus::claimed));
  push(pairingEvents_, pairingOf("p-4", CourierPairingStatus::approved));
  EXPECT_TRUE(pendingPairingIds().empty());
}

TEST_F(CourierBoardTest, AnotherStoreStartsAFreshBoardAndDropsTheOldLoad) {
  // Without this the second store would have no courier service, and its board would end up
  // disabled.
  couriers_->enableStore("store-2");
  startShift("c-1", 10min);
  // Holds back the first store's answer, so that it is still on its way when the store changes.
  couriers_->script("GET", "/courier-board", CourierScript{}.after(5s));
  build();
  ASSERT_TRUE(pumpRealOnly([&] { return boardRequests() == 1; }));
  push(pairingEvents_, pairingOf("p-1", CourierPairingStatus::claimed));
  ASSERT_EQ(pendingPairingIds().size(), 1u);

  store_ = "store-2";
  // Changing the member has no effect by itself. Invalidating makes the provider read store_
  // again, and the board starts over for the new store.
  container_->invalidate(activeStoreIdProvider);
  // The old pairing is gone before the new store's board has been loaded.
  EXPECT_TRUE(pendingPairingIds().empty());
  awaitBoardRequests(2);
  // The delayed answer hangs on a timer, so an empty timer list means that it has been delivered.
  // Checking earlier would pass even if that answer were later put on the board.
  ASSERT_TRUE(pumpFor([&] { return !time_.timeUntilNextTimer(); }));  // the late answer came
  settle();
  EXPECT_TRUE(board().enabled);
  EXPECT_TRUE(board().shifts.empty());  // store-1's courier never shows
  EXPECT_EQ(couriers_->requests().back().queryValue("store_id"), "store-2");
}

}  // namespace
}  // namespace courier_board_test
}  // namespace pdv
