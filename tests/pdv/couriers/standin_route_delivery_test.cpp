// The stand-in's courier service as the terminal meets it along a route:
// the orders it sends out with the courier at dispatch and brings back when
// the route is cancelled, the distance it plans, and the call for a courier
// who marks a route delivered on the phone, with what the terminal then
// reads back through its own courier client (the shift's summary with the
// cash collected) and the order rows the server reports delivered.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"
#include "core/net/soup_http_client.h"
#include "tests/pdv/couriers/standin_courier_fixture.h"
#include "tools/standin-server/arrival_calls.h"

namespace pdv {
namespace standin_route_delivery_test {
namespace {

using namespace std::chrono_literals;
using standin::jsonText;

class StandinRouteDeliveryTest : public test::StandinCourierFixture {
 protected:
  StandinRouteDeliveryTest() { standin::installArrivalCalls(*server_, couriers_); }

  HttpResponse deliver(const std::string& routeId,
                       std::optional<std::string> token = std::string("standin-token")) {
    SoupHttpClient http(scheduler());
    HttpRequest request;
    request.method = "POST";
    request.url = server_->baseUrl() + "/standin/courier-routes/deliver";
    request.body = toJsonText(boost::json::object{{"route_id", routeId}});
    if (token) {
      request.headers.emplace_back("Authorization", "Bearer " + *token);
    }
    return awaitRealOnly(http.send(std::move(request)));
  }

  // The latest row of `id` the terminal was sent, or none.
  std::optional<boost::json::object> lastPushed(const std::string& id) const {
    std::optional<boost::json::object> found;
    for (const boost::json::object& row : pushedOrders_) {
      if (row.at("id").as_string() == id) {
        found = row;
      }
    }
    return found;
  }
};

TEST_F(StandinRouteDeliveryTest, DispatchSendsTheOrdersOutWithTheCourierAndCancelBringsThemBack) {
  watchOrderPushes();
  startShift(kPaulo, 30min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder, kPixOrder}));

  // The terminal is sent both orders out for delivery, each carrying the
  // courier as its own records write one.
  ASSERT_TRUE(pumpRealOnly(
      [&] { return lastPushed(kCashOrder).has_value() && lastPushed(kPixOrder).has_value(); }));
  for (const char* id : {kCashOrder, kPixOrder}) {
    const OrderModel out = OrderModel::fromWireJson(*lastPushed(id));
    EXPECT_EQ(out.statusCurrent, "delivery") << id;
    ASSERT_TRUE(out.courier.has_value()) << id;
    EXPECT_EQ(out.courier->id, kPaulo);
    EXPECT_EQ(out.courier->name, "Paulo Souza");
    EXPECT_EQ(out.courier->phone, "11988887701");
    EXPECT_EQ(out.courier->payoutPercentBps, 1000);
    ASSERT_TRUE(out.statusHistory.has_value());
    EXPECT_EQ(out.statusHistory->back().status, "delivery") << id;
    EXPECT_EQ(out.updatedAt, serverNow()) << id;
    EXPECT_EQ(jsonText(*row(id), "status_current"), "delivery") << "the server serves it so";
  }
  EXPECT_EQ(jsonText(*row(kOtherOrder), "status_current"), "ready") << "off the route";
  EXPECT_FALSE(row(kOtherOrder)->contains("courier"));

  // The cash order is delivered; cancelling the route then brings back only
  // the pix order, to ready and without the courier.
  couriers_->resolveStop(route.id, kCashOrder, "delivered", serverNow());
  ASSERT_TRUE(pumpRealOnly([&] { return lastPushed(kCashOrder)->contains("delivered_at"); }));
  const std::size_t before = pushedOrders_.size();
  awaitRealOnly(client()->cancel(route.id));
  // Frames on one socket arrive in order: once a row sent after the cancel
  // is in, everything the cancel sent is too.
  server_->sendData(ResourceType::orders,
                    boost::json::array{boost::json::object{{"id", "after-the-cancel"}}});
  ASSERT_TRUE(pumpRealOnly([&] {
    return !pushedOrders_.empty() && pushedOrders_.back().at("id") == "after-the-cancel";
  }));
  ASSERT_EQ(pushedOrders_.size(), before + 2) << "only the undelivered order comes back";
  const OrderModel back = OrderModel::fromWireJson(pushedOrders_[before]);
  EXPECT_EQ(back.id, kPixOrder);
  EXPECT_EQ(back.statusCurrent, "ready");
  EXPECT_FALSE(back.courier.has_value());
  EXPECT_EQ(back.statusHistory->back().status, "ready");
  EXPECT_EQ(jsonText(*row(kPixOrder), "status_current"), "ready");
  EXPECT_EQ(jsonText(*row(kCashOrder), "status_current"), "delivery") << "delivered stays out";
}

// Stops are planned along the straight line from the store through the
// located ones, in their order, at 5 m/s; a stop without a location adds
// nothing and says so.
TEST_F(StandinRouteDeliveryTest, PlansTheStraightLineFromTheStoreThroughTheLocatedStops) {
  struct Case {
    const char* label;
    std::vector<std::string> orders;
    std::int64_t metres;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {"a stop without a location", {kPixOrder}, 0, 0},
      {"one located stop", {kCashOrder}, 1112, 222},
      {"the one without a location in between", {kCashOrder, kPixOrder, kOtherOrder}, 2224, 445},
      {"back towards the store", {kOtherOrder, kCashOrder}, 3336, 667},
  };
  for (const Case& c : cases) {
    const RoutePlan plan = awaitRealOnly(client()->plan(kStore, c.orders));
    EXPECT_EQ(plan.plannedM, c.metres) << c.label;
    EXPECT_EQ(plan.plannedS, c.seconds) << c.label;
    EXPECT_EQ(plan.source, "straight") << c.label;
    ASSERT_EQ(plan.stops.size(), c.orders.size()) << c.label;
    for (const PlannedStop& stop : plan.stops) {
      const bool located = stop.orderId != kPixOrder;
      EXPECT_EQ(stop.lat.has_value(), located) << c.label << " " << stop.orderId;
      EXPECT_EQ(stop.precision, located ? StopPrecision::exact : StopPrecision::none) << c.label;
    }
  }

  // The dispatched route carries the same figures and its stops' points;
  // the suggestion too.
  startShift(kPaulo, 30min);
  const RouteSuggestion suggestion = awaitRealOnly(client()->suggestRoutes(kStore));
  ASSERT_EQ(suggestion.routes.size(), 1u);
  EXPECT_EQ(suggestion.routes[0].orderIds,
            (std::vector<std::string>{kCashOrder, kPixOrder, kOtherOrder}));
  EXPECT_EQ(suggestion.routes[0].plannedM, 2224);
  EXPECT_EQ(suggestion.routes[0].plannedS, 445);
  const CourierRoute route = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kPixOrder}));
  EXPECT_EQ(route.plannedM, 0);
  EXPECT_EQ(route.plannedS, 0);
  const CourierRoute longer = awaitRealOnly(client()->addStops(route.id, {kCashOrder}));
  EXPECT_EQ(longer.plannedM, 1112) << "an added stop is planned with the route";
  ASSERT_EQ(longer.stops.size(), 2u);
  EXPECT_FALSE(longer.stops[0].lat.has_value());
  ASSERT_TRUE(longer.stops[1].lat.has_value() && longer.stops[1].lng.has_value());
  EXPECT_DOUBLE_EQ(*longer.stops[1].lat, kStoreLat - 0.01);
  EXPECT_DOUBLE_EQ(*longer.stops[1].lng, kStoreLng);
  EXPECT_EQ(jsonText(*row(kCashOrder), "status_current"), "delivery") << "an added order goes out";
}

// Taking the last pending stop off a route ends it, and the order comes back.
TEST_F(StandinRouteDeliveryTest, RemovingTheLastPendingStopEndsTheRoute) {
  const std::string shiftId = startShift(kPaulo, 30min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder, kPixOrder}));
  couriers_->resolveStop(route.id, kCashOrder, "delivered", serverNow());
  const CourierRoute finished = awaitRealOnly(client()->removeStop(route.id, route.stops[1].id));
  EXPECT_EQ(finished.status, CourierRouteStatus::finished);
  EXPECT_EQ(jsonText(*row(kPixOrder), "status_current"), "ready");
  EXPECT_EQ(jsonText(*couriers_->shift(shiftId), "state"), "at_store");

  const CourierRoute alone = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kOtherOrder}));
  const CourierRoute emptied = awaitRealOnly(client()->removeStop(alone.id, alone.stops[0].id));
  EXPECT_EQ(emptied.status, CourierRouteStatus::canceled);
  EXPECT_TRUE(emptied.stops.empty());
  EXPECT_EQ(jsonText(*row(kOtherOrder), "status_current"), "ready");
}

TEST_F(StandinRouteDeliveryTest, TheCourierDeliversTheRouteAndTheCashCountsInTheShift) {
  const std::string shiftId = startShift(kPaulo, 30min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder, kPixOrder}));
  const HttpResponse answer = deliver(route.id);
  ASSERT_EQ(answer.status, 200) << answer.body;

  // The route as the phone leaves it: every stop delivered by the courier.
  const CourierRoute delivered = CourierRoute::fromJson(parseJsonText(answer.body).as_object());
  EXPECT_EQ(delivered.status, CourierRouteStatus::finished);
  EXPECT_EQ(delivered.deliveredCount(), 2u);
  for (const boost::json::value& stop : couriers_->route(route.id)->at("stops").as_array()) {
    EXPECT_EQ(stop.as_object().at("resolved_by").as_string(), "courier");
  }

  // The orders the server reports: out for delivery with the time of
  // delivery; an order off the route stays as it was.
  for (const char* id : {kCashOrder, kPixOrder}) {
    const boost::json::object* order = row(id);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->at("status_current").as_string(), "delivery") << id;
    ASSERT_TRUE(order->contains("delivered_at")) << id;
    EXPECT_EQ(UtcDateTimeConverter::fromJson(std::string(order->at("delivered_at").as_string())),
              serverNow())
        << id;
    const boost::json::array& history = order->at("status_history").as_array();
    ASSERT_EQ(history.size(), 2u) << id << ": out once, at dispatch";
    EXPECT_EQ(history.back().at("status").as_string(), "delivery") << id;
  }
  EXPECT_EQ(row(kOtherOrder)->at("status_current").as_string(), "ready");
  EXPECT_FALSE(row(kOtherOrder)->contains("delivered_at"));

  // What the terminal reads for the shift: the cash order's whole amount,
  // with the note it brings change for.
  const ShiftSummary summary = awaitRealOnly(client()->shiftSummary(shiftId));
  EXPECT_EQ(summary.delivered, 2);
  EXPECT_EQ(summary.cashCents, 4380);
  EXPECT_EQ(summary.kmM, 1112);
  ASSERT_EQ(summary.items.size(), 2u);
  EXPECT_EQ(summary.items[0].orderNumber, "301");
  ASSERT_EQ(summary.items[0].collect.size(), 1u);
  EXPECT_EQ(summary.items[0].collect[0].type, "cash");
  EXPECT_EQ(summary.items[0].collect[0].cents, 4380);
  HttpRequest asking;
  asking.url = server_->baseUrl() + "/courier-shifts/" + shiftId + "/summary";
  asking.headers.emplace_back("Authorization", "Bearer standin-token");
  SoupHttpClient http(scheduler());
  const boost::json::value raw = parseJsonText(awaitRealOnly(http.send(std::move(asking))).body);
  const boost::json::object& cashItem =
      raw.at("items").at(0).at("items").at(0).at("collect").at(0).as_object();
  EXPECT_EQ(cashItem.at("change_for_cents").to_number<std::int64_t>(), 5000);
  EXPECT_EQ(raw.at("items").at(0).at("items").at(0).at("order_id").as_string(), kCashOrder);
}

TEST_F(StandinRouteDeliveryTest, RefusesWhatThePhoneCouldNotDo) {
  startShift(kPaulo, 30min);
  const CourierRoute route = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder}));
  struct Case {
    const char* label;
    std::string routeId;
    std::optional<std::string> token;
    int status;
  };
  const Case before[] = {
      {"without the token", route.id, std::nullopt, 401},
      {"with another token", route.id, std::string("expired"), 401},
      {"an unknown route", "route-unknown", std::string("standin-token"), 404},
      {"no route named", "", std::string("standin-token"), 400},
  };
  for (const Case& c : before) {
    EXPECT_EQ(deliver(c.routeId, c.token).status, c.status) << c.label;
  }
  EXPECT_FALSE(row(kCashOrder)->contains("delivered_at")) << "a refused call delivers nothing";
  EXPECT_EQ(jsonText(*couriers_->route(route.id), "status"), "active");
  ASSERT_EQ(deliver(route.id).status, 200);
  EXPECT_EQ(deliver(route.id).status, 409) << "nothing left pending on the route";
}

}  // namespace
}  // namespace standin_route_delivery_test
}  // namespace pdv
