/*
 * Checks which orders may be put on a delivery route, how a route being assembled reacts to taps
 * and to changes on the board, and when the suggestion hint asks its service. The fixture puts
 * notifiers that a test sets by hand behind the courier providers, and binds a scripted suggestion
 * service that logs its calls. A test changes one input, lets pending work run on virtual time,
 * then reads the provider again. The clock moves when a test advances it, so request times can be
 * compared exactly.
 */
#include "pdv/board/route_selection.h"

#include <gtest/gtest.h>

#include "pdv/board/board_courier_port.h"
#include "pdv/board/route_suggestion_hint.h"
#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace route_selection_test {
namespace {

using namespace std::chrono_literals;
using test::boardOrder;
using test::TestValue;

using Ids = std::vector<std::string>;

// Inputs of RouteStateTest, wired behind the courier providers in courierOverrides(). Setting one
// is how a test puts an order on a route or lets a courier come and go.
inline const NotifierProvider<TestValue<Ids>> testRouted{"testRouted"};
inline const NotifierProvider<TestValue<Ids>> testCouriers{"testCouriers"};
inline const NotifierProvider<TestValue<bool>> testAtStore{"testAtStore"};

OrderModel deliveryOrder(const std::string& id, const std::string& status = "ready") {
  return boardOrder(id, status, "delivery");
}

TEST(RouteDispatchTest, OnlyWaitingDeliveryOrdersOffRouteMayGo) {
  struct Case {
    const char* what;
    OrderModel order;
    bool dispatchable;
  };
  // Both comparisons are case-sensitive: "READY" and "DELIVERY" are refused although the
  // lower-case forms pass. An "open" delivery is refused too, while "pending" is already enough.
  const Case cases[] = {
      {"ready delivery", deliveryOrder("a"), true},
      {"pending delivery", deliveryOrder("a", "pending"), true},
      {"processing delivery", deliveryOrder("a", "processing"), true},
      {"already out", deliveryOrder("a", "delivery"), false},
      {"open delivery", deliveryOrder("a", "open"), false},
      {"status in capitals", deliveryOrder("a", "READY"), false},
      {"type in capitals", boardOrder("a", "ready", "DELIVERY"), false},
      {"pick-up", boardOrder("a", "ready", "takeout"), false},
      {"on a route", deliveryOrder("routed"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RouteSelection::isDispatchable(c.order, {"other", "routed"}), c.dispatchable)
        << c.what;
  }
  std::map<std::string, std::shared_ptr<OrderModel>> byId{
      {"a", std::make_shared<OrderModel>(deliveryOrder("a"))},
      {"b", std::make_shared<OrderModel>(deliveryOrder("b", "delivery"))},
      {"c", std::make_shared<OrderModel>(deliveryOrder("c"))},
      {"routed", std::make_shared<OrderModel>(deliveryOrder("routed"))}};
  // The result follows the order of the ids passed in, not that of the map. "missing" has no entry
  // in byId, "b" is already out and "routed" is on a route, which leaves "c" before "a".
  EXPECT_EQ(dispatchableIds({"c", "missing", "b", "routed", "a"}, byId, {"routed"}),
            (Ids{"c", "a"}));
}

// Suggestions the test hands out, one call at a time.
class ScriptedSuggestions : public RouteSuggestionService {
 public:
  // The call is logged before the outcome is chosen, so failed and held requests count as well.
  // hold wins over fail, and a held request replaces the completer of the one before it.
  Task<RouteSuggestion> suggestRoutes(std::string storeId) override {
    calls.push_back({storeId, time->elapsed()});
    if (hold) {
      held = Completer<RouteSuggestion>();
      return held->task();
    }
    if (fail) {
      return failed<RouteSuggestion>(
          std::make_exception_ptr(std::runtime_error("courier service down")));
    }
    return ready(answer);
  }

  struct Call {
    std::string storeId;
    Scheduler::Duration at;
  };
  std::vector<Call> calls;
  RouteSuggestion answer;
  bool fail = false;
  bool hold = false;
  std::optional<Completer<RouteSuggestion>> held;
  // Must point to the fixture's clock before the first request, because suggestRoutes() reads it
  // to stamp the call. The RouteStateTest constructor sets it.
  VirtualTime* time = nullptr;
};

SuggestedRoute route(const std::string& courier, Ids orders) {
  SuggestedRoute r;
  r.courierId = courier;
  r.orderIds = std::move(orders);
  r.plannedM = 4200;
  r.plannedS = 900;
  r.leavesInS = 120;
  return r;
}

// Built before the fixture, whose container binds it.
struct SuggestionsHolder {
  std::shared_ptr<ScriptedSuggestions> service_ = std::make_shared<ScriptedSuggestions>();
};

class RouteStateTest : protected SuggestionsHolder, public test::BoardFixture {
 protected:
  RouteStateTest() : test::BoardFixture(courierOverrides()) { service_->time = &time_; }

  std::vector<Override> courierOverrides() {
    return {
        overrideWith(routedOrderIdsProvider, [](Ref& ref) { return ref.watch(testRouted); }),
        overrideWith(couriersAtStoreProvider, [](Ref& ref) { return ref.watch(testCouriers); }),
        overrideWith(courierAtStoreProvider, [](Ref& ref) { return ref.watch(testAtStore); }),
        overrideWithValue(routeSuggestionServiceProvider,
                          std::shared_ptr<RouteSuggestionService>(service_)),
    };
  }

  RouteSelection& selection() { return container_.read(routeSelectionProvider.notifier()); }
  const RouteSelectionState& selected() { return container_.read(routeSelectionProvider); }
  std::optional<SuggestedRoute> hint() { return container_.read(routeSuggestionHintProvider); }
  void setRouted(Ids ids) { container_.read(testRouted.notifier()).set(std::move(ids)); }
  void setCouriers(Ids ids) { container_.read(testCouriers.notifier()).set(std::move(ids)); }
  // Moves the clock, then lets the work this set off finish. advance(0s) moves nothing but gives a
  // request that is due right now the chance to go out.
  void advance(Scheduler::Duration d) {
    time_.advance(d);
    settle();
  }
  std::vector<Scheduler::Duration> callTimes() const {
    std::vector<Scheduler::Duration> out;
    for (const auto& call : service_->calls) {
      out.push_back(call.at);
    }
    return out;
  }
};

TEST_F(RouteStateTest, TappingDuringAssemblyAddsOnlyOrdersThatMayGo) {
  auto watching = container_.listen(routeSelectionProvider, [](const RouteSelectionState&) {});
  setRouted({"routed"});
  selection().toggle(deliveryOrder("a"));
  EXPECT_EQ(selected(), RouteSelectionState{});  // assembly is off

  // Starts with a suggestion filled in, so that the loop below can tell a refused tap, which
  // leaves courier "c1" in place, from an accepted one, which drops it.
  selection().start({.orderIds = {"s1"},
                     .suggestedCourierId = "c1",
                     .suggestedPlannedM = 3000,
                     .suggestedPlannedS = 600});
  for (const OrderModel& refused : {boardOrder("t", "ready", "takeout"),
                                    deliveryOrder("out", "delivery"), deliveryOrder("routed")}) {
    selection().toggle(refused);
    EXPECT_EQ(selected().orderIds, Ids{"s1"}) << refused.id;
    EXPECT_EQ(selected().suggestedCourierId, "c1");
  }
  // A manual change keeps assembly on but drops the suggestion.
  selection().toggle(deliveryOrder("a"));
  EXPECT_EQ(selected(),
            (RouteSelectionState{true, {"s1", "a"}, std::nullopt, std::nullopt, std::nullopt}));
  // A selected order leaves even when it may no longer go.
  selection().toggle(deliveryOrder("s1", "delivery"));
  EXPECT_EQ(selected().orderIds, Ids{"a"});
  EXPECT_EQ(selection().clear(), RouteSelectionState{});
}

TEST_F(RouteStateTest, SelectionDropsOrdersThatCanNoLongerGo) {
  auto watching = container_.listen(routeSelectionProvider, [](const RouteSelectionState&) {});
  store({deliveryOrder("a"), deliveryOrder("b"), deliveryOrder("c")});
  selection().start({.orderIds = {"a", "b", "not-loaded", "c"},
                     .suggestedCourierId = "c1",
                     .suggestedPlannedM = 3000,
                     .suggestedPlannedS = 600});

  // Another terminal dispatched "a".
  OrderModel dispatched = deliveryOrder("a", "delivery");
  // The later stamp makes this the newer version of the order that store() already holds.
  dispatched.updatedAt += 1min;
  store({dispatched});
  // Losing a stop keeps courier "c1" but drops the planned distance and time, which were given for
  // the longer list. "not-loaded" stays: an id the board has no order for is not treated as an
  // order that can no longer go.
  EXPECT_EQ(selected(), (RouteSelectionState{
                            true, {"b", "not-loaded", "c"}, "c1", std::nullopt, std::nullopt}));
  // "b" became a stop of a route.
  setRouted({"b"});
  EXPECT_EQ(selected().orderIds, (Ids{"not-loaded", "c"}));

  // The last courier left the store.
  container_.read(testAtStore.notifier()).set(true);
  // The value turning true leaves the assembly on; it is the change back to false that ends it.
  EXPECT_TRUE(selected().active);
  container_.read(testAtStore.notifier()).set(false);
  EXPECT_EQ(selected(), RouteSelectionState{});

  selection().start({.orderIds = {"c"}});
  // Switching stores ends the assembly as well, although nothing happened to order "c" itself.
  container_.read(test::testStoreId.notifier()).set("store-2");
  EXPECT_EQ(selected(), RouteSelectionState{});
}

TEST_F(RouteStateTest, HintAsksAtMostOnceAMinuteAndNotDuringAssembly) {
  const SuggestedRoute suggested = route("c1", {"a", "b"});
  service_->answer.routes = {suggested, route("c2", {"c"})};
  setCouriers({"c1"});
  store({deliveryOrder("a"), deliveryOrder("b")});
  auto watching =
      container_.listen(routeSuggestionHintProvider, [](const std::optional<SuggestedRoute>&) {});
  EXPECT_EQ(hint(), std::nullopt);
  advance(0s);
  EXPECT_EQ(callTimes(), std::vector<Scheduler::Duration>{0s});
  EXPECT_EQ(service_->calls[0].storeId, "store-1");
  EXPECT_EQ(hint(), suggested);

  // A change 10 s later brings nothing forward.
  advance(10s);
  store({deliveryOrder("c", "pending")});
  // 10 s and 49 s make 59 s since the first request, one second short of the minute. The next step
  // reaches 60 s and the second request goes out.
  advance(49s);
  EXPECT_EQ(service_->calls.size(), 1u);
  advance(1s);
  EXPECT_EQ(callTimes(), (std::vector<Scheduler::Duration>{0s, 60s}));

  // Hidden until the next answer.
  container_.read(routeSuggestionHintProvider.notifier()).hide();
  EXPECT_EQ(hint(), std::nullopt);
  // Requests now stand at 0 s, 60 s and 120 s. The third answer holds the same route and it shows
  // again, so hide() covers the answer on display and not the route as such.
  advance(60s);
  EXPECT_EQ(service_->calls.size(), 3u);
  EXPECT_EQ(hint(), suggested);

  // Assembling a route: no requests, the suggestion stays.
  selection().start();
  settle();
  advance(180s);
  EXPECT_EQ(service_->calls.size(), 3u);
  EXPECT_EQ(hint(), suggested);
  selection().clear();
  // The last request went out at 120 s and the clock now stands at 300 s. The minute is long over,
  // so the request leaves as soon as assembly ends, without a further wait.
  advance(0s);
  EXPECT_EQ(callTimes().back(), 300s);
}

TEST_F(RouteStateTest, HintNeedsCouriersAtTheStoreAndTwoOrdersToGo) {
  service_->answer.routes = {route("c1", {"a", "b"})};
  store({deliveryOrder("a"), boardOrder("pickup", "ready", "takeout")});
  auto watching =
      container_.listen(routeSuggestionHintProvider, [](const std::optional<SuggestedRoute>&) {});
  advance(0s);
  setCouriers({"c1"});
  advance(0s);
  // A courier is there by now, but "pickup" is a takeout order and does not count towards the two
  // orders needed.
  EXPECT_TRUE(service_->calls.empty());  // one order may go

  store({deliveryOrder("b")});
  advance(0s);
  EXPECT_EQ(service_->calls.size(), 1u);
  EXPECT_TRUE(hint().has_value());

  // Nobody at the store: the suggestion is forgotten and no more requests go.
  setCouriers({});
  advance(0s);
  EXPECT_EQ(hint(), std::nullopt);
  // Long enough for five more requests at one a minute, had the hint gone on asking.
  advance(5min);
  EXPECT_EQ(service_->calls.size(), 1u);
}

TEST_F(RouteStateTest, FailedOrLateAnswersShowNothing) {
  service_->fail = true;
  setCouriers({"c1", "c2"});
  store({deliveryOrder("a"), deliveryOrder("b")});
  // Optional so that the test can drop the listener halfway; without a listener the hint provider
  // is disposed.
  auto watching = std::make_optional(
      container_.listen(routeSuggestionHintProvider, [](const std::optional<SuggestedRoute>&) {}));
  advance(0s);
  EXPECT_EQ(hint(), std::nullopt);
  // A failure still waits a minute before asking again.
  service_->fail = false;
  service_->hold = true;
  advance(60s);
  ASSERT_EQ(service_->calls.size(), 2u);
  ASSERT_TRUE(service_->held.has_value());

  // The board closes while the answer is on its way.
  watching.reset();
  settle();
  EXPECT_FALSE(container_.exists(routeSuggestionHintProvider));
  RouteSuggestion late;
  late.routes = {route("c1", {"a", "b"})};
  // Answers a request whose provider is already gone. The answer must neither start the next
  // one-minute wait nor send a request, hence two calls and no timer left after ten minutes.
  service_->held->complete(late);
  advance(10min);
  EXPECT_EQ(service_->calls.size(), 2u);
  EXPECT_EQ(time_.pendingTimers(), 0u);
}

}  // namespace
}  // namespace route_selection_test
}  // namespace pdv
