// The road from the sign-in screen to the orders board, end to end: the
// stand-in server runs as its own process with the demo store, each start of
// the application is its own process with a real window on the test's X
// server, real files under a temporary HOME, and the operator's keystrokes go
// through GTK's key handling into the real screens.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/providers/repository_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/auth/login_screen.h"
#include "pdv/pages/sync/sync_progress_screen.h"
#include "pdv/pages/workspace/workspace_selection_screen.h"
#include "pdv/session/connectivity_monitor.h"
#include "pdv/session/session_providers.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {
namespace sign_in_e2e_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::closeAndAwaitExit;
using test::passwordFromParent;
using test::pickStore;
using test::RunningApp;
using test::signInScreen;
using test::step;

constexpr const char* kEmail = "operador@demo.local";
constexpr const char* kTenant = "11111111-1111-4111-8111-111111111111";
constexpr const char* kStore = "22222222-2222-4222-8222-222222222222";

// ---- The application's runs, each in its own process ----

// First start: online sign-in typed into the screen with the keyboard
// alone, the store chosen, the first sync watched to its end, the board
// reached; the demo server answers the order workflow's calls; the window's
// close request with nothing pending leaves at once.
void onlineSignIn() {
  RunningApp app;
  ASSERT_TRUE(app.waitForLocation("/login")) << app.location();
  LoginScreen* login = signInScreen(app);
  ASSERT_NE(login, nullptr);
  app.screenshot("e2e_1_sign_in");
  step("sign-in screen");

  // The keyboard alone: the screen puts the focus in the e-mail field, Tab
  // moves on to the password, Enter signs in.
  ASSERT_EQ(app.focus(), &login->emailField().entry());
  app.type(kEmail);
  app.pressKey(GDK_KEY_Tab);
  ASSERT_EQ(app.focus(), &login->passwordField().entry())
      << "Tab goes from the e-mail to the password";
  app.type(passwordFromParent());
  EXPECT_EQ(login->emailField().text(), kEmail) << "typed key by key";
  EXPECT_EQ(login->passwordField().text(), passwordFromParent());
  app.pressKey(GDK_KEY_Return);

  ASSERT_TRUE(app.waitForLocation("/workspace-selection"))
      << app.location() << " " << login->errorLine().get_text();
  pickStore(app, "e2e_2_workspace");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  step("store picked");

  ASSERT_TRUE(app.waitForLocation("/sync")) << app.location();
  app.screenshot("e2e_3_sync_progress");
  bool sawReady = false;
  ASSERT_TRUE(app.waitUntil([&] {
    if (auto* sync = app.shown<SyncProgressScreen>(); sync && sync->view().ready) {
      if (!sawReady) {
        app.screenshot("e2e_4_sync_finished");
      }
      sawReady = true;
    }
    return app.location() == "/dashboard";
  })) << "the board after the first sync";
  EXPECT_TRUE(sawReady) << "the sync screen showed the finished sync before leaving";
  app.screenshot("e2e_5_home");
  step("home");

  // The demo store hands out control numbers without a test setting it up,
  // after the fourteen orders of its day.
  RemoteCall call = app.container().read(orderRemoteCallProvider);
  RpcResult control =
      test::runToCompletion(call("next-control", boost::json::object{{"storeId", kStore}},
                                 std::chrono::milliseconds(test::kHangGuard)));
  EXPECT_TRUE(control.success) << control.code << " " << control.message;
  EXPECT_EQ(boost::json::serialize(control.data), R"({"control":"15"})");
  if (::testing::Test::HasFailure()) {
    return;
  }

  closeAndAwaitExit(app);
}

// No network: always reports the kind "none".
class NoNetwork final : public ConnectivityMonitor {
 public:
  Task<std::vector<std::string>> checkConnectivity() override {
    return ready(std::vector<std::string>{"none"});
  }
};

// Second start with the server gone, no network and the session's tokens
// lost by the secret service: the session cannot be restored, so the
// sign-in screen shows over the warm cache. A wrong password is refused
// offline, the right one signs in from the local copies and the stored store
// choice; a change made then waits in the queue, and closing the window asks
// before leaving it behind.
void offlineSignInAndExit() {
  RunningApp app(
      {overrideWithValue(connectivityMonitorProvider,
                         std::shared_ptr<ConnectivityMonitor>(std::make_shared<NoNetwork>()))});
  ASSERT_TRUE(app.waitForLocation("/login")) << app.location();
  LoginScreen* login = signInScreen(app);
  ASSERT_NE(login, nullptr);
  app.type(login->emailField().entry(), kEmail);
  app.type(login->passwordField().entry(), "errada-1234");
  app.pressKey(login->passwordField().entry(), GDK_KEY_Return);
  ASSERT_TRUE(app.waitUntil([&] {
    return login->errorLine().get_mapped() &&
           login->errorLine().get_text() == "Credenciais offline inválidas";
  })) << login->errorLine().get_text();
  EXPECT_EQ(app.location(), "/login");
  app.screenshot("e2e_6_offline_wrong_password");
  step("offline refusal");

  app.clearEntry(login->passwordField().entry());
  EXPECT_EQ(login->passwordField().text(), "");
  app.type(login->passwordField().entry(), passwordFromParent());
  app.pressKey(login->passwordField().entry(), GDK_KEY_Return);
  // Offline mode skips the sync screen; the store chosen online is kept.
  ASSERT_TRUE(app.waitForLocation("/dashboard"))
      << app.location() << " " << login->errorLine().get_text();
  EXPECT_TRUE(app.container().read(isOfflineModeProvider));
  step("offline home");

  auto queue = app.container().read(syncQueueServiceProvider);
  boost::json::object customer{{"id", "0c7a9a8e-5d1b-4c3e-9f0a-6b2d8e4f1a23"},
                               {"tenant_id", kTenant},
                               {"name", "Cliente sem conexão"},
                               {"created_at", "2026-01-10T12:00:00.000Z"},
                               {"updated_at", "2026-01-10T12:00:00.000Z"}};
  const std::string eventId =
      test::runToCompletion(queue->enqueue(std::move(customer), ResourceType::customers));
  step("queued " + eventId);
  ASSERT_EQ(test::runToCompletion(queue->getPendingCount()), 1);

  app.requestClose();
  AppDialog* question = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    question = app.shown<AppDialog>();
    return question != nullptr;
  })) << "closing asks first";
  app.settle();
  EXPECT_EQ(question->titleLabel()->get_text(), "Dados não sincronizados");
  const auto texts = app.shownTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Existem 1 item pendentes de sincronização.\n\nSe você fechar o aplicativo "
                      "agora, esses dados serão sincronizados quando você abrir novamente."),
            texts.end());
  app.screenshot("e2e_7_exit_question");
  Gtk::Button* leave = app.buttonWithText("Fechar mesmo assim");
  ASSERT_NE(leave, nullptr);
  if (::testing::Test::HasFailure()) {
    return;
  }
  step("confirmed at " + std::to_string(test::monotonicMs()));
  leave->clicked();
  app.waitUntil([] { return false; });
  ADD_FAILURE() << "the application did not exit";
}

[[maybe_unused]] const bool kScenarios = [] {
  test::registerScenario("OnlineSignIn", onlineSignIn);
  test::registerScenario("OfflineSignInAndExit", offlineSignInAndExit);
  return true;
}();

// ---- The parent: server, runs and the files they leave ----

boost::json::object readJsonFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  boost::system::error_code error;
  auto value = boost::json::parse(text.str(), error);
  return !error && value.is_object() ? value.as_object() : boost::json::object{};
}

std::vector<std::string> fileNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string queuedEventId(const test::ChildRun& run) {
  const std::string marker = "[e2e] queued ";
  const auto at = run.output.find(marker);
  if (at == std::string::npos) {
    return {};
  }
  const auto start = at + marker.size();
  return run.output.substr(start, run.output.find('\n', start) - start);
}

TEST(SignInEndToEnd, OnlineSignInThenOfflineSignInThenAnExitThatKeepsTheQueue) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const fs::path data = home.path() / ".config" / "Corvel";
  const std::string password = "demo-e2e-senha";
  test::StandinProcess server("e2e-token", password);
  const std::map<std::string, std::string> env{{"PDV_API_BASE_URL", server.baseUrl()},
                                               {"PDV_E2E_PASSWORD", password}};

  const test::ChildRun online = test::runScenario("OnlineSignIn", env);
  ASSERT_TRUE(online.reached("home")) << online.output;
  EXPECT_TRUE(online.reached("closing")) << online.output;
  EXPECT_TRUE(online.exited && online.status == 0) << "the orderly exit ends the process with 0\n"
                                                   << online.output;

  // What the first sync left on disk: the tenant's snapshot files, and the
  // cursors and the chosen store in the preferences.
  const std::vector<std::string> snapshots = fileNames(data / "cache" / kTenant);
  EXPECT_FALSE(snapshots.empty());
  for (const auto& name : snapshots) {
    EXPECT_TRUE(name.ends_with(".json")) << name;
  }
  const boost::json::object preferences = readJsonFile(data / "preferences.json");
  for (const char* resource : {"stores", "products", "categories", "tables", "permissions"}) {
    const std::string key = std::string("sync_cursor_") + kTenant + "_" + resource;
    EXPECT_TRUE(preferences.contains(key)) << key << " in " << boost::json::serialize(preferences);
  }
  EXPECT_EQ(preferences.if_contains("active_store_id") != nullptr
                ? boost::json::serialize(preferences.at("active_store_id"))
                : "",
            std::string("\"") + kStore + "\"");
  if (HasFailure()) {
    return;
  }

  // The server goes away, and the desktop's secret service no longer has
  // the session's tokens (a reset keyring): only the user record, the
  // password verifier and the snapshot files are left to sign in with.
  server.stop();
  const fs::path secrets = home.path() / "e2e-secret-service.json";
  boost::json::object kept = readJsonFile(secrets);
  ASSERT_TRUE(kept.contains("auth_pw_verifier")) << "the online sign-in stored a verifier";
  for (const char* token : {"auth_access_token", "auth_refresh_token", "auth_token_expiry"}) {
    kept.erase(token);
  }
  std::ofstream(secrets, std::ios::trunc) << boost::json::serialize(kept);

  const test::ChildRun offline = test::runScenario("OfflineSignInAndExit", env);
  ASSERT_TRUE(offline.reached("offline refusal")) << offline.output;
  ASSERT_TRUE(offline.reached("offline home")) << offline.output;
  const auto confirmedAt = offline.stepTime("confirmed");
  ASSERT_TRUE(confirmedAt.has_value()) << offline.output;
  EXPECT_TRUE(offline.exited && offline.status == 0) << offline.output;
  // Sync shutdown (2 s) and snapshot flush (3 s) are bounded; the log write
  // and the process end come on top.
  EXPECT_LT(offline.endedAtMs - *confirmedAt, 15000) << offline.output;

  const std::string eventId = queuedEventId(offline);
  ASSERT_FALSE(eventId.empty()) << offline.output;
  const std::vector<std::string> queued = fileNames(data / "sync_queue" / kTenant);
  EXPECT_EQ(std::count_if(
                queued.begin(), queued.end(),
                [&](const std::string& name) { return name.ends_with("_" + eventId + ".json"); }),
            1)
      << "the pending item stays for the next start";
}

}  // namespace
}  // namespace sign_in_e2e_test
}  // namespace pdv
