// The demo's couriers as the terminal sees them work: the simulated phone
// delivers a dispatched route a stop at a time and ends the shift, so the
// conference and the settlement have real figures; and a server started
// again on its logs puts the couriers back where they were.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "core/models/courier_service/settlement_input.h"
#include "core/models/json/utc_date_time_converter.h"
#include "pdv/couriers/courier_settlement.h"
#include "tests/pdv/couriers/standin_courier_fixture.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/courier_phones.h"
#include "tools/standin-server/push_log.h"

namespace pdv {
namespace standin_courier_phone_test {
namespace {

using namespace std::chrono_literals;
using standin::jsonText;

constexpr auto kStep = 20s;

class StandinCourierPhoneTest : public test::StandinCourierFixture {
 protected:
  // The rows of the order the terminal was sent, oldest first.
  std::vector<boost::json::object> pushedRowsOf(const std::string& id) const {
    std::vector<boost::json::object> rows;
    for (const boost::json::object& row : pushedOrders_) {
      if (row.at("id").as_string() == id) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  std::string stopStatus(const std::string& routeId, const std::string& orderId) const {
    for (const boost::json::value& stop : couriers_->route(routeId)->at("stops").as_array()) {
      if (jsonText(stop.as_object(), "order_id") == orderId) {
        return jsonText(stop.as_object(), "status");
      }
    }
    return {};
  }

  // Runs until `done`, letting virtual time jump from timer to timer; the
  // virtual time it took.
  std::chrono::steady_clock::duration takes(const std::function<bool()>& done) {
    const auto start = time_.monotonic();
    EXPECT_TRUE(pumpFor(done));
    return time_.monotonic() - start;
  }
};

TEST_F(StandinCourierPhoneTest, ThePhoneDeliversAStopAStepApartThenEndsTheShiftForTheSettlement) {
  const auto phones = standin::CourierPhones::install(*server_, couriers_, kStep);
  watchOrderPushes();
  const std::string shiftId = startShift(kPaulo, 60min);
  const CourierRoute route =
      awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder, kPixOrder}));

  // One step after the dispatch the first stop, one step later the second:
  // each reaches the terminal as its own delivery.
  EXPECT_EQ(takes([&] { return pushedRowsOf(kCashOrder).size() == 2u; }), kStep);
  EXPECT_EQ(stopStatus(route.id, kCashOrder), "delivered");
  EXPECT_EQ(stopStatus(route.id, kPixOrder), "pending");
  EXPECT_EQ(jsonText(pushedRowsOf(kCashOrder).back(), "delivered_at"),
            UtcDateTimeConverter::toJson(serverNow()));
  EXPECT_EQ(jsonText(*couriers_->shift(shiftId), "state"), "on_route");
  EXPECT_EQ(takes([&] { return pushedRowsOf(kPixOrder).size() == 2u; }), kStep);
  EXPECT_EQ(jsonText(*couriers_->route(route.id), "status"), "finished");
  EXPECT_EQ(jsonText(*couriers_->shift(shiftId), "state"), "at_store");
  EXPECT_EQ(pushedRowsOf(kCashOrder).size(), 2u) << "each order is reported delivered once";

  // A step after the last delivery, with no route left, the shift ends.
  EXPECT_EQ(takes([&] { return !couriers_->shift(shiftId)->at("ended_at").is_null(); }), kStep);

  // The conference's figures, and the settlement the store can now make.
  const ShiftSummary summary = awaitRealOnly(client()->shiftSummary(shiftId));
  EXPECT_EQ(summary.delivered, 2);
  EXPECT_EQ(summary.cashCents, 4380);
  EXPECT_EQ(summary.cardMachineCents, 6080);
  EXPECT_EQ(summary.kmM, 1112);
  EXPECT_EQ(summary.onRouteS, 222);
  EXPECT_TRUE(summary.endedAt.has_value());
  SettlementInput input;
  input.cashReceivedCents = 4380;
  input.cardChecked = true;
  const SettlementPreview settled =
      awaitRealOnly(client()->confirmSettlement(shiftId, std::move(input)));
  EXPECT_TRUE(settled.confirmed);
  ASSERT_TRUE(settled.settlement.has_value());
  EXPECT_EQ(settled.settlement->cashDifferenceCents, 0);
  EXPECT_EQ(settled.breakdown.perDelivery.size(), 2u);
  // The confirmed settlement carries the rule it was paid by, so the
  // conference reads its deliveries beside the daily pay.
  const CourierSettlement& confirmed = *settled.settlement;
  ASSERT_TRUE(confirmed.rule.has_value());
  EXPECT_EQ(confirmed.rule->mode, "per_delivery");
  EXPECT_EQ(confirmed.totalPayCents, 3400);
  EXPECT_EQ(settlementBreakdownLine(confirmed.adjustmentsCents, confirmed.dailyCents,
                                    confirmed.deliveriesPayCents, settled.breakdown.perDelivery,
                                    confirmed.rainCents, confirmed.rule),
            "Entregas R$\u00a014,00 (2 × R$\u00a07,00) · Diária R$\u00a020,00");
  // Read again, as the conference does after the confirmation.
  const SettlementPreview again = awaitRealOnly(client()->settlement(shiftId));
  ASSERT_TRUE(again.settlement.has_value());
  ASSERT_TRUE(again.settlement->rule.has_value());
  EXPECT_EQ(again.settlement->rule->mode, "per_delivery");
}

// A shift given another route before the step that would end it goes on
// with that route; a route cancelled by the store is not delivered, and the
// hooks a test drives the phone with leave nothing for the phone to do.
TEST_F(StandinCourierPhoneTest, ThePhoneFollowsWhatTheStoreChanges) {
  const auto phones = standin::CourierPhones::install(*server_, couriers_, kStep);
  const std::string shiftId = startShift(kPaulo, 60min);
  const CourierRoute first = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder}));
  EXPECT_EQ(takes([&] { return stopStatus(first.id, kCashOrder) == "delivered"; }), kStep);

  time_.advance(kStep / 2);
  const CourierRoute second = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kPixOrder}));
  awaitRealOnly(client()->cancel(second.id));
  EXPECT_EQ(jsonText(*row(kPixOrder), "status_current"), "ready");
  const CourierRoute third = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kOtherOrder}));
  EXPECT_TRUE(pumpFor([&] { return stopStatus(third.id, kOtherOrder) == "delivered"; }));
  EXPECT_EQ(stopStatus(second.id, kPixOrder), "canceled");
  EXPECT_TRUE(couriers_->shift(shiftId)->at("ended_at").is_null());
  EXPECT_TRUE(pumpFor([&] { return !couriers_->shift(shiftId)->at("ended_at").is_null(); }));

  // Delivered and ended through the calls that stand in for the phone: the
  // phone's own steps then find nothing to do.
  const std::string marina = startShift("courier-2", 10min);
  server_->setRows(ResourceType::orders, demoOrders());
  const CourierRoute hers = awaitRealOnly(client()->dispatch(kStore, "courier-2", {kCashOrder}));
  couriers_->resolveStop(hers.id, kCashOrder, "delivered", serverNow());
  couriers_->endShift(marina, serverNow());
  const std::string ended = jsonText(*couriers_->shift(marina), "ended_at");
  time_.advance(3 * kStep);
  EXPECT_EQ(jsonText(*couriers_->shift(marina), "ended_at"), ended);
}

TEST_F(StandinCourierPhoneTest, AServerStartedAgainOnItsLogsPutsTheCouriersBack) {
  test::TempHome home;
  const std::filesystem::path pushLog = home.path() / "pushes.jsonl";
  EXPECT_EQ(standin::courierLogBeside(pushLog), home.path() / "pushes-couriers.jsonl");
  const std::string before = startShift("courier-0", 300min);
  EXPECT_EQ(standin::keepCourierChanges(*server_, *couriers_, pushLog), 0u)
      << "a fresh log starts from the model as loaded";

  // Paulo delivers and ends his shift, which the store settles; Marina is
  // on her way; a phone waits to be approved; the terminal finishes the
  // cash order after its delivery.
  const std::string paulo = startShift(kPaulo, 60min);
  const std::string marina = startShift("courier-2", 30min);
  const CourierRoute delivered = awaitRealOnly(client()->dispatch(kStore, kPaulo, {kCashOrder}));
  couriers_->resolveStop(delivered.id, kCashOrder, "delivered", serverNow());
  couriers_->endShift(paulo, serverNow());
  SettlementInput input;
  input.cashReceivedCents = 4000;
  input.comment = "Faltou o troco";
  awaitRealOnly(client()->confirmSettlement(paulo, std::move(input)));
  const CourierRoute onTheWay =
      awaitRealOnly(client()->dispatch(kStore, "courier-2", {kPixOrder, kOtherOrder}));
  const CourierPairing pairing = awaitRealOnly(client()->createPairing(kStore));
  boost::json::object finished = *row(kCashOrder);
  finished["status_current"] = "finished";
  finished["updated_at"] = UtcDateTimeConverter::toJson(serverNow() + 1min);
  std::ofstream(pushLog, std::ios::app)
      << boost::json::serialize(boost::json::object{
             {"resource", "orders"}, {"eventId", "e-finish"}, {"data", finished}})
      << "\n";
  const std::optional<CourierBoard> board = awaitRealOnly(client()->board(kStore));
  const std::string summary = toJsonText(awaitRealOnly(client()->shiftSummary(marina)).describe());
  const std::string settlement = toJsonText(awaitRealOnly(client()->settlement(paulo)).describe());

  // The server stops and starts again as its program does: demo data, the
  // push log, then the courier log (whose shifts replace the demo's).
  auto restarted = std::make_unique<standin::StandinServer>(
      standin::StandinOptions{.scheduler = &time_, .clock = [this] { return serverNow(); }});
  couriers_ = standin::CourierService::install(*restarted);
  server_ = std::move(restarted);
  couriers_->enableStore(kStore);
  server_->setRows(ResourceType::stores, boost::json::array{});
  server_->setRows(ResourceType::orders, demoOrders());
  startShift("courier-9", 5min);
  EXPECT_EQ(standin::replayPushLog(*server_, pushLog), 1u);
  EXPECT_GT(standin::keepCourierChanges(*server_, *couriers_, pushLog), 0u);

  const std::optional<CourierBoard> again = awaitRealOnly(client()->board(kStore));
  ASSERT_TRUE(board.has_value() && again.has_value());
  EXPECT_EQ(toJsonText(again->describe()), toJsonText(board->describe()));
  EXPECT_EQ(couriers_->shiftIds(), (std::vector<std::string>{before, paulo, marina}))
      << "the demo's shifts give way to the logged ones";
  EXPECT_EQ(toJsonText(awaitRealOnly(client()->shiftSummary(marina)).describe()), summary);
  EXPECT_EQ(toJsonText(awaitRealOnly(client()->settlement(paulo)).describe()), settlement);
  EXPECT_EQ(awaitRealOnly(client()->pairing(pairing.id)).status, CourierPairingStatus::open);

  // The orders as the service left them, unless a terminal changed them
  // later.
  EXPECT_EQ(jsonText(*row(kCashOrder), "status_current"), "finished");
  for (const char* id : {kPixOrder, kOtherOrder}) {
    EXPECT_EQ(jsonText(*row(id), "status_current"), "delivery") << id;
    EXPECT_EQ(jsonText(row(id)->at("courier").as_object(), "courier_id"), "courier-2") << id;
  }

  // New ids go on after the logged ones, and the log goes on too.
  awaitRealOnly(client()->cancel(onTheWay.id));
  const CourierRoute fresh = awaitRealOnly(client()->dispatch(kStore, "courier-2", {kPixOrder}));
  EXPECT_NE(fresh.id, onTheWay.id);
  EXPECT_NE(fresh.id, delivered.id);
  EXPECT_NE(awaitRealOnly(client()->createPairing(kStore)).id, pairing.id);
  std::size_t lines = 0;
  std::ifstream log(standin::courierLogBeside(pushLog));
  for (std::string line; std::getline(log, line);) {
    lines += line.find(fresh.id) != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(lines, 0u);
}

TEST_F(StandinCourierPhoneTest, TheDemoCouriersComeBackToWorkWhenTheServerStartsAgain) {
  test::TempHome home;
  const std::filesystem::path demo = home.path() / "courier_service.json";
  std::ofstream(demo) << boost::json::serialize(boost::json::object{
      {"stores", boost::json::array{kStore}},
      {"linked", boost::json::array{}},
      {"shifts",
       boost::json::array{
           boost::json::object{{"store_id", kStore},
                               {"courier_id", kPaulo},
                               {"courier_name", "Paulo"},
                               {"state", "at_store"},
                               {"started_minutes_ago", 90}},
           boost::json::object{{"store_id", kStore},
                               {"courier_id", "courier-2"},
                               {"courier_name", "Marina"},
                               {"state", "at_store"},
                               {"started_minutes_ago", 30}},
           boost::json::object{{"store_id", kStore},
                               {"courier_id", "courier-3"},
                               {"courier_name", "Tiago"},
                               {"state", "at_store"},
                               {"started_minutes_ago", 400},
                               {"ended_minutes_ago", 60}}}}});
  const std::filesystem::path pushLog = home.path() / "pushes.jsonl";
  couriers_->loadDemo(demo);
  standin::keepCourierChanges(*server_, *couriers_, pushLog);
  couriers_->clockInDemoCrew();
  EXPECT_EQ(couriers_->shiftIds().size(), 3u) << "a first start has its crew on shift already";
  const std::string paulo = jsonText(*couriers_->openShift(kStore, kPaulo), "shift_id");
  const std::string marina = jsonText(*couriers_->openShift(kStore, "courier-2"), "shift_id");
  couriers_->endShift(paulo, serverNow());

  // Started again the next morning: Paulo's phone ended his shift, and
  // Marina's is past the hours a terminal counts as open.
  time_.advance(17h);
  auto restarted = std::make_unique<standin::StandinServer>(
      standin::StandinOptions{.scheduler = &time_, .clock = [this] { return serverNow(); }});
  couriers_ = standin::CourierService::install(*restarted);
  server_ = std::move(restarted);
  couriers_->loadDemo(demo);
  standin::replayPushLog(*server_, pushLog);
  standin::keepCourierChanges(*server_, *couriers_, pushLog);
  couriers_->clockInDemoCrew();

  EXPECT_FALSE(couriers_->shift(paulo)->at("ended_at").is_null()) << "the ended shift is kept";
  EXPECT_FALSE(couriers_->shift(marina)->at("ended_at").is_null()) << "the stale one ends now";
  for (const char* courier : {kPaulo, "courier-2"}) {
    const boost::json::object* open = couriers_->openShift(kStore, courier);
    ASSERT_NE(open, nullptr) << courier;
    EXPECT_NE(jsonText(*open, "shift_id"), paulo);
    EXPECT_NE(jsonText(*open, "shift_id"), marina);
    EXPECT_EQ(UtcDateTimeConverter::fromJson(jsonText(*open, "started_at")),
              std::chrono::floor<std::chrono::milliseconds>(serverNow()))
        << courier;
  }
  EXPECT_EQ(couriers_->openShift(kStore, "courier-3"), nullptr) << "Tiago's day was over";

  // What came back and who came in is what a third start finds.
  const std::vector<std::string> shifts = couriers_->shiftIds();
  auto third = std::make_unique<standin::StandinServer>(
      standin::StandinOptions{.scheduler = &time_, .clock = [this] { return serverNow(); }});
  couriers_ = standin::CourierService::install(*third);
  server_ = std::move(third);
  couriers_->loadDemo(demo);
  standin::keepCourierChanges(*server_, *couriers_, pushLog);
  couriers_->clockInDemoCrew();
  EXPECT_EQ(couriers_->shiftIds(), shifts);
}

}  // namespace
}  // namespace standin_courier_phone_test
}  // namespace pdv
