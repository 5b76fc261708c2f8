// The stand-in's call for a courier who marks a route delivered on the
// phone: what the terminal then reads back through its own courier client
// (the shift's summary with the cash collected) and the order rows the
// server reports delivered.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/net/soup_http_client.h"
#include "tests/pdv/couriers/courier_service_harness.h"
#include "tools/standin-server/arrival_calls.h"

namespace pdv {
namespace standin_route_delivery_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCashOrder = "order-cash";
constexpr const char* kPixOrder = "order-pix";

boost::json::object orderRow(const std::string& id, const std::string& control,
                             const std::string& status, boost::json::object payment) {
  const boost::json::value total = payment.at("amount_request_cents");
  return boost::json::object{
      {"id", id},
      {"store_id", "store-1"},
      {"type", "delivery"},
      {"control", control},
      {"status_current", status},
      {"status_history", boost::json::array{boost::json::object{
                             {"status", status}, {"created_at", "2024-03-01T12:00:00.000Z"}}}},
      {"payments", boost::json::array{std::move(payment)}},
      {"total_price_cents", total}};
}

class StandinRouteDeliveryTest : public test::CourierServiceHarness {
 protected:
  StandinRouteDeliveryTest() {
    server_->setRows(
        ResourceType::orders,
        boost::json::array{
            orderRow(
                kCashOrder, "301", "pending",
                {{"type", "money"}, {"amount_request_cents", 4380}, {"amount_paid_cents", 5000}}),
            orderRow(
                kPixOrder, "7", "ready",
                {{"type", "pix"}, {"amount_request_cents", 6080}, {"amount_paid_cents", 6080}}),
            orderRow("order-elsewhere", "8", "ready",
                     {{"type", "money"}, {"amount_request_cents", 990}})});
    standin::installArrivalCalls(*server_, couriers_);
  }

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

  const boost::json::object* row(const std::string& id) {
    for (const boost::json::value& value : server_->rows(ResourceType::orders)) {
      if (value.as_object().at("id").as_string() == id) {
        return &value.as_object();
      }
    }
    return nullptr;
  }
};

TEST_F(StandinRouteDeliveryTest, TheCourierDeliversTheRouteAndTheCashCountsInTheShift) {
  const std::string shiftId = startShift("courier-1", 30min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch("store-1", "courier-1", {kCashOrder, kPixOrder}));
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
    ASSERT_EQ(history.size(), 2u) << id;
    EXPECT_EQ(history.back().at("status").as_string(), "delivery") << id;
  }
  EXPECT_EQ(row("order-elsewhere")->at("status_current").as_string(), "ready");
  EXPECT_FALSE(row("order-elsewhere")->contains("delivered_at"));

  // What the terminal reads for the shift: the cash order's whole amount,
  // with the note it brings change for.
  const ShiftSummary summary = awaitRealOnly(client()->shiftSummary(shiftId));
  EXPECT_EQ(summary.delivered, 2);
  EXPECT_EQ(summary.cashCents, 4380);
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
  startShift("courier-1", 30min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch("store-1", "courier-1", {kCashOrder}));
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
  EXPECT_EQ(row(kCashOrder)->at("status_current").as_string(), "pending")
      << "a refused call changes no order";
  ASSERT_EQ(deliver(route.id).status, 200);
  EXPECT_EQ(deliver(route.id).status, 409) << "nothing left pending on the route";
}

}  // namespace
}  // namespace standin_route_delivery_test
}  // namespace pdv
