// An evening of deliveries, end to end: the real program signs in against
// the stand-in server (its own process) with automatic acceptance switched
// off in the settings. An iFood order arrives while it runs (the server
// sends it to the terminal as the marketplace relay would), alerts on the
// board, and the operator opens and accepts it. The operator then assembles
// a route on the board with it and a delivery waiting on the counter,
// dispatches it with a courier on shift. The iFood order is paid in cash on
// delivery: once the courier's phone (the server's own, a step after the
// dispatch) has marked the stops delivered, the operator finishes the
// delivered orders from the route's card and, after the phone has ended
// the shift, settles it from the courier strip with the cash collected. The server's records show the acceptance and
// each order finished arriving once, and its courier service one route and
// one settlement carrying that cash.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/sync/sync_providers.h"
#include "pdv/couriers/courier_board.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/courier_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_calls.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace day_marketplace_courier_e2e_test {
namespace {

using test::acceptTheArrivingOrder;
using test::deliverAndFinish;
using test::dispatchARoute;
using test::jsonText;
using test::keepAsArtefact;
using test::openShiftOf;
using test::readServerPushes;
using test::recordsReachedOnce;
using test::ServerPush;
using test::settleTheShift;
using test::stepValue;
using test::switchOffAutomaticAcceptance;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kEmail = test::kDemoOperatorEmail;
constexpr const char* kTokenVariable = test::kStandinTokenVariable;
constexpr const char* kArrivingId = test::kArrivingOrderId;
constexpr const char* kReadyDelivery = test::kReadyDeliveryId;
constexpr const char* kPaulo = test::kPauloId;

void marketplaceAndCouriers() {
  RunningApp app;
  test::signInToDashboard(app, kEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] {
    return app.container().read(connectionStateProvider) == SyncConnectionState::realtime;
  })) << "the terminal reaches the server";
  switchOffAutomaticAcceptance(app, "e2e_day_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("manual acceptance");

  acceptTheArrivingOrder(app, "e2e_day_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }

  const CourierShiftView* paulo = openShiftOf(app, kPaulo);
  ASSERT_NE(paulo, nullptr);
  const std::string shiftId = paulo->shiftId;
  const std::string routeId = dispatchARoute(app, "e2e_day_market");
  ASSERT_FALSE(routeId.empty());
  step("dispatched " + routeId);

  deliverAndFinish(app, routeId, "e2e_day_market");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  settleTheShift(app, shiftId, "e2e_day_market");
  if (::testing::Test::HasFailure()) {
    return;
  }
  step("shift " + shiftId);
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("DayMarketplaceAndCouriers", marketplaceAndCouriers);
  return true;
}();

TEST(DayMarketplaceAndCourierEndToEnd, AnArrivingIfoodOrderIsAcceptedRoutedAndTheShiftSettledOnce) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::string token = "market-day-token";
  const std::string password = "demo-market-senha";
  const std::filesystem::path pushLog = home.path() / "server-pushes.jsonl";
  test::StandinProcess server(token, password,
                              test::StandinProcessOptions{.pushLog = pushLog.string()});
  const test::ChildRun run =
      test::runScenario("DayMarketplaceAndCouriers", {{"PDV_API_BASE_URL", server.baseUrl()},
                                                      {"PDV_E2E_PASSWORD", password},
                                                      {kTokenVariable, token}});
  EXPECT_TRUE(run.reached("arrived")) << run.output;
  EXPECT_TRUE(run.reached("accepted")) << run.output;
  EXPECT_TRUE(run.reached("finished")) << run.output;
  EXPECT_TRUE(run.reached("settled")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
  const std::string routeId = stepValue(run, "dispatched");
  const std::string shiftId = stepValue(run, "shift");
  ASSERT_FALSE(routeId.empty()) << run.output;
  ASSERT_FALSE(shiftId.empty()) << run.output;

  test::expectRouteAndSettlementKeptOnce(server.baseUrl(), token, shiftId);
  server.stop();

  // Every push the terminal made, counted on the server's side.
  keepAsArtefact(pushLog, "e2e_day_market_server_pushes.jsonl");
  const auto recordsByKey = recordsReachedOnce(readServerPushes(pushLog));
  int acceptances = 0;
  if (const auto arrived = recordsByKey.find(std::string("orders ") + kArrivingId);
      arrived != recordsByKey.end()) {
    for (const boost::json::object& record : arrived->second) {
      acceptances += jsonText(record, "status_current") == "pending" ? 1 : 0;
    }
  }
  EXPECT_EQ(acceptances, 1) << "the acceptance reaches the server once";
  // Each delivered order is finished by the terminal once; being out for
  // delivery and delivered was the server's word, not the terminal's.
  for (const char* id : {kArrivingId, kReadyDelivery}) {
    std::map<std::string, int> statuses;
    if (const auto pushed = recordsByKey.find(std::string("orders ") + id);
        pushed != recordsByKey.end()) {
      for (const boost::json::object& record : pushed->second) {
        ++statuses[jsonText(record, "status_current")];
      }
    }
    EXPECT_EQ(statuses["finished"], 1) << id << " reaches the server finished once";
    EXPECT_EQ(statuses["delivery"], 0) << id;
  }
}

}  // namespace
}  // namespace day_marketplace_courier_e2e_test
}  // namespace pdv
