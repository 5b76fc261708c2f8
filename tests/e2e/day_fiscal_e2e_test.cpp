// The counter's NFC-e end to end: the real program signs in against the
// stand-in server (its own process) as a store that issues notes, with the
// fiscal signer (the fake companion program) installed in its HOME. A
// counter sale paid in cash and finished gets its note authorised by the
// server. Then the server goes away: the next sale's note is signed on the
// terminal in contingency with the certificate the terminal cached while
// online, and waits in the outgoing queue. A server started again on the
// same address receives it once the terminal reconnects. The server's log
// of every push and every note it issued shows each order and each fiscal
// document arriving exactly once.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/fiscal/fiscal_document_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_service.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "pdv/pages/cashier/cashier_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/fiscal_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace day_fiscal_e2e_test {
namespace {

using test::canSignOffline;
using test::isOnline;
using test::jsonText;
using test::keepAsArtefact;
using test::noteOf;
using test::queueSettled;
using test::readServerPushes;
using test::recordsReachedOnce;
using test::scriptContingencySignature;
using test::sellAndEmit;
using test::ServerPush;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kFiscalEmail = test::kDemoOperatorEmail;
constexpr const char* kFiscalMistoQuente = test::kMistoQuenteId;
constexpr const char* kFiscalCertificate = test::kDemoFiscalCertificate;
constexpr const char* kFiscalDemoVariable = test::kDemoFiscalVariable;
constexpr const char* kServerPidVariable = "PDV_E2E_FISCAL_SERVER_PID";
constexpr const char* kServerPortVariable = "PDV_E2E_FISCAL_SERVER_PORT";
constexpr const char* kServerTokenVariable = "PDV_E2E_FISCAL_TOKEN";
constexpr const char* kPushLogVariable = "PDV_E2E_FISCAL_PUSH_LOG";

void fiscalDay() {
  RunningApp app;
  test::reachDashboard(app, kFiscalEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reaches the server";
  // The terminal's own numbering, as the settings' numbering dialog stores it.
  app.container().read(preferencesServiceProvider)->saveFiscalNumbering(1, 1);
  ASSERT_TRUE(app.waitUntil([&] { return canSignOffline(app); }))
      << "the store's certificate is cached for contingency";
  app.screenshot("e2e_day_fiscal_0_dashboard");
  step("signed in");

  test::openRegister(app, "10000");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("register open");

  // Online: the server authorises the note, the dialog closes by itself.
  const std::string authorised = sellAndEmit(app, kFiscalMistoQuente, "e2e_day_fiscal_1");
  ASSERT_FALSE(authorised.empty());
  ASSERT_TRUE(test::waitForAuthorisedNote(app, authorised))
      << "the note is authorised: " << test::shownTextLine(app);
  ASSERT_TRUE(app.waitUntil([&] { return !app.location().starts_with("/orders/"); }))
      << "the finished sale's tab closes: " << app.location();
  const FiscalDocumentModel first = *noteOf(app, authorised);
  EXPECT_EQ(first.tpEmis.value_or(0), 1);
  EXPECT_TRUE(first.protocol.has_value()) << "an authorised note carries its protocol";
  app.screenshot("e2e_day_fiscal_1_authorised");
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, authorised) == "finished"; }))
      << "the finished sale reaches the server";
  ASSERT_TRUE(app.waitUntil([&] { return queueSettled(app); }));
  step("authorised " + authorised + " " + first.id);

  // The server goes away; the next note is signed here.
  test::loseTheServer(app, kServerPidVariable);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  scriptContingencySignature(app);
  const std::string offline = sellAndEmit(app, kFiscalMistoQuente, "e2e_day_fiscal_2");
  ASSERT_FALSE(offline.empty());
  std::optional<FiscalDocumentModel> second;
  test::acceptContingencyOutcome(app, offline, "e2e_day_fiscal_2_contingency", second);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  EXPECT_EQ(second->nNf, first.nNf + 1) << "the next number of the series";
  EXPECT_EQ(second->serie, first.serie);

  step("contingency " + offline + " " + second->id);

  // A server on the same address again; the terminal reconnects by itself
  // and sends what waited.
  std::optional<test::StandinProcess> server;
  const int port = std::atoi(test::fromParent(kServerPortVariable).c_str());
  ASSERT_TRUE(app.waitUntil([&] {
    try {
      server.emplace(
          test::fromParent(kServerTokenVariable), test::passwordFromParent(),
          test::StandinProcessOptions{.port = port, .pushLog = test::fromParent(kPushLogVariable)});
      return true;
    } catch (const std::exception&) {
      return false;
    }
  })) << "the server starts again on port "
      << port;
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reconnects";
  ASSERT_TRUE(app.waitUntil([&] { return queueSettled(app); }))
      << "the queue empties once the server is back";
  ASSERT_TRUE(app.waitUntil([&] { return !test::syncedOrderStatus(app, offline).empty(); }))
      << "the offline sale reaches the server";
  app.screenshot("e2e_day_fiscal_4_reconnected");
  step("reconnected");
  server->stop();
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kFiscalScenarios = [] {
  test::registerScenario("DayFiscalCounter", fiscalDay);
  return true;
}();

// The two words after "[e2e] <prefix> " on the line it starts.
std::pair<std::string, std::string> stepValues(const test::ChildRun& run,
                                               const std::string& prefix) {
  const std::string marker = "[e2e] " + prefix + " ";
  const auto at = run.output.find(marker);
  if (at == std::string::npos) {
    return {};
  }
  std::istringstream line(
      run.output.substr(at + marker.size(), run.output.find('\n', at) - at - marker.size()));
  std::pair<std::string, std::string> values;
  line >> values.first >> values.second;
  return values;
}

TEST(DayFiscalEndToEnd, AuthorisedThenContingencyNotesReachTheServerOnce) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  test::installFakePrintClient(home.path());
  const std::filesystem::path signer = test::installFakeFiscalSigner(home.path());
  const std::string token = "day-fiscal-token";
  const std::string password = "demo-fiscal-senha";
  const std::filesystem::path serverLog = home.path() / "server-log.jsonl";

  test::StandinProcess server = test::startFiscalServer(
      token, password, test::StandinProcessOptions{.pushLog = serverLog.string()});
  const test::ChildRun day =
      test::runScenario("DayFiscalCounter", {{"PDV_API_BASE_URL", server.baseUrl()},
                                             {"PDV_E2E_PASSWORD", password},
                                             {kServerPidVariable, server.processId()},
                                             {kServerPortVariable, std::to_string(server.port())},
                                             {kServerTokenVariable, token},
                                             {kPushLogVariable, serverLog.string()},
                                             // The server the child starts again issues notes too.
                                             {kFiscalDemoVariable, "1"}});
  server.stop();
  EXPECT_TRUE(day.reached("reconnected")) << day.output;
  EXPECT_TRUE(day.exited && day.status == 0) << day.output;
  const auto [authorisedOrder, authorisedNote] = stepValues(day, "authorised");
  const auto [offlineOrder, offlineNote] = stepValues(day, "contingency");
  ASSERT_FALSE(authorisedNote.empty()) << day.output;
  ASSERT_FALSE(offlineNote.empty()) << day.output;
  ASSERT_NE(authorisedNote, offlineNote);

  keepAsArtefact(serverLog, "e2e_day_fiscal_server_log.jsonl");
  const std::vector<ServerPush> entries = readServerPushes(serverLog);
  const auto recordsByKey = recordsReachedOnce(entries);
  std::vector<boost::json::object> issued;
  std::vector<boost::json::object> fiscalPushes;
  for (const ServerPush& entry : entries) {
    for (const boost::json::object& record : entry.records) {
      if (entry.resource == "fiscal-emit" || entry.resource == "fiscal-contingency-build") {
        issued.push_back(record);
      } else if (entry.resource == "fiscal-documents") {
        fiscalPushes.push_back(record);
      }
    }
  }
  for (const std::string& id : {authorisedOrder, offlineOrder}) {
    ASSERT_TRUE(recordsByKey.contains("orders " + id)) << id << " never reached the server";
  }

  // The server issued exactly one note: the first sale's, under its number.
  ASSERT_EQ(issued.size(), 1u) << "notes issued by the server";
  EXPECT_EQ(jsonText(issued.front(), "id"), authorisedNote);
  EXPECT_EQ(jsonText(issued.front(), "order_id"), authorisedOrder);
  EXPECT_EQ(jsonText(issued.front(), "status_current"), "issued");

  // The contingency note went up once as its record and once as the signed
  // note; nothing was pushed about the authorised one.
  int contingencyRecords = 0;
  int signedNotes = 0;
  for (const boost::json::object& record : fiscalPushes) {
    EXPECT_EQ(jsonText(record, "order_id"), offlineOrder) << boost::json::serialize(record);
    EXPECT_EQ(jsonText(record, "status"), "contingency") << boost::json::serialize(record);
    if (record.contains("xml_base64")) {
      ++signedNotes;
      EXPECT_EQ(jsonText(record, "id"), offlineNote);
    } else {
      ++contingencyRecords;
      EXPECT_EQ(jsonText(record, "reason"), "Emitida em contingência: sem conexão");
    }
  }
  EXPECT_EQ(contingencyRecords, 1);
  EXPECT_EQ(signedNotes, 1);

  test::expectSignedOnceFor(signer, offlineOrder);
}

}  // namespace
}  // namespace day_fiscal_e2e_test
}  // namespace pdv
