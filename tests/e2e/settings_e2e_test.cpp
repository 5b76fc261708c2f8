// The settings page of the real program against the stand-in server (its
// own process with the demo store): each card changes its setting and the
// setting is there again after a restart; the sync card goes offline and
// back; "Forçar Resync" with an unsent item warns first; the wipe removes
// every file of the application and ends the process. Screenshots of the
// page in both column layouts.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/session_sync_port.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "ui/dialog/app_dialog.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/primary_segmented_button.h"

namespace pdv {
namespace settings_e2e_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// Two scenarios run one after the other in child processes that share a home folder and a server:
// the first changes the settings, the second finds them again and wipes the data. Between the runs
// the parent reads the stored files, and at the end it checks that they are gone. Inside a
// scenario, widgets are found by name on the page and looked up again after changes, since cards
// and their controls come and go with the settings. The order matters: the second run has nothing
// to verify unless the first one stored its choices.
constexpr const char* kSettingsEmail = "operador@demo.local";
constexpr const char* kSettingsTenant = "11111111-1111-4111-8111-111111111111";

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. The result is
// null when the page does not appear, so callers check it.
SettingsPage* openSettings(RunningApp& app) {
  app.container().read(appRouterProvider)->go("/settings").detach();
  SettingsPage* page = nullptr;
  EXPECT_TRUE(app.waitUntil([&] {
    page = app.shown<SettingsPage>();
    return page != nullptr;
  })) << app.location();
  return page;
}

// The first mapped widget that has the name and is a W, or null. Asking for mapped widgets leaves
// out those that exist but are not shown, which is what lets a null mean that a control is gone
// from the page.
template <class W>
W* named(SettingsPage& page, const std::string& name) {
  W* found = nullptr;
  RunningApp::visit(page, [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_name() == name && widget.get_mapped()) {
      found = dynamic_cast<W*>(&widget);
    }
  });
  return found;
}

// Compares whole texts: "Offline" is not found inside a longer label.
bool shows(RunningApp& app, const std::string& text) {
  const auto texts = app.shownTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// ---- First start: every card changes its setting ----

void changeEverySetting() {
  RunningApp app;
  test::signInToDashboard(app, kSettingsEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  // This width gives two columns; the same page at 860 gives one, near the end of the scenario.
  app.window().resize(1280, 800);
  SettingsPage* page = openSettings(app);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(app.waitUntil([&] {
    return page->layout().twoColumns && named<Gtk::Switch>(*page, "auto-accept") != nullptr;
  })) << "two columns and the order preferences loaded";
  app.screenshot("settings_two_columns");
  step("settings page");

  auto* theme = named<PrimarySegmentedButton<int>>(*page, "appearance-theme");
  ASSERT_NE(theme, nullptr);
  // The segment's position is not the stored value: segment 1 selects the dark theme, which the
  // preferences file keeps as 2.
  theme->segmentButton(1).clicked();
  named<Gtk::Switch>(*page, "appearance-compact")->set_active(false);
  named<Gtk::Switch>(*page, "performance-low-end")->set_active(true);
  named<Gtk::Switch>(*page, "audio-enabled")->set_active(false);
  ASSERT_TRUE(app.waitUntil([&] { return named<Gtk::ComboBoxText>(*page, "inbox-retention"); }));
  // Entry 0 is the seven-day choice: the parent looks for 7 in the file and the second run for "7
  // dias" in the box.
  named<Gtk::ComboBoxText>(*page, "inbox-retention")->set_active(0);
  named<Gtk::Switch>(*page, "auto-accept")->set_active(false);
  // Turning automatic acceptance off brings one control and removes another, so the wait asks for
  // both before the new switch is used.
  ASSERT_TRUE(app.waitUntil([&] {
    auto* confirm = named<Gtk::Switch>(*page, "confirm-before-finish");
    return confirm != nullptr && !named<Gtk::Widget>(*page, "auto-print-order");
  })) << "the print chips go with automatic acceptance";
  named<Gtk::Switch>(*page, "confirm-before-finish")->set_active(true);

  auto* about = dynamic_cast<AboutCard*>(page->card(SettingsCardKind::about));
  ASSERT_NE(about, nullptr);
  // Seven taps, counted from 0 to 6, unlock the developer mode.
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  ASSERT_TRUE(app.waitUntil([&] { return page->card(SettingsCardKind::developer) != nullptr; }))
      << "the developer card comes with the seventh tap";
  EXPECT_TRUE(shows(app, "Modo desenvolvedor ativado"));
  // Lets the pending work finish before the theme is read from the container.
  app.settle();
  EXPECT_TRUE(app.container().read(themeModeProvider) == ThemeMode::dark);
  step("settings changed");

  // Offline and back.
  auto* offline = named<PrimarySegmentedButton<bool>>(*page, "sync-offline-switch");
  ASSERT_NE(offline, nullptr);
  // Segment 1 is offline and segment 0 is online.
  offline->segmentButton(1).clicked();
  auto port = app.container().read(sessionSyncPortProvider);
  // The stored mode, the connection and the text on the card change separately, so all three must
  // agree before going on.
  ASSERT_TRUE(app.waitUntil([&] {
    return app.container().read(manualOfflineModeProvider) && !port->isConnected() &&
           shows(app, "Offline");
  })) << "the switch disconnects";
  step("offline");

  // Something to send while offline: the forced resync names it first.
  auto queue = app.container().read(syncQueueServiceProvider);
  // A complete customer record of the demo tenant, put straight into the queue without passing
  // through the customer form.
  boost::json::object customer{{"id", "5b2f8c1e-7a4d-4e6b-9c3a-1d2e3f4a5b6c"},
                               {"tenant_id", kSettingsTenant},
                               {"store_id", "22222222-2222-4222-8222-222222222222"},
                               {"name", "Cliente das configurações"},
                               {"created_at", "2026-01-10T12:00:00.000Z"},
                               {"updated_at", "2026-01-10T12:00:00.000Z"}};
  // Enqueuing is asynchronous; it is run to its end here so that the item is in the queue before
  // the card's count is awaited.
  test::runToCompletion(queue->enqueue(std::move(customer), ResourceType::customers));
  ASSERT_TRUE(app.waitUntil([&] { return shows(app, "1 item aguardando sincronização."); }));
  app.screenshot("settings_sync_offline_pending");
  app.buttonWithText("Forçar Resync")->clicked();
  AppDialog* question = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    question = app.shown<AppDialog>();
    return question != nullptr;
  }));
  app.settle();
  // The expected question comes from the function that words it, given the one item queued above.
  EXPECT_TRUE(shows(app, forceResyncQuestion(1)));
  app.screenshot("settings_force_resync_warning");
  app.buttonWithText("Cancelar")->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<AppDialog>() == nullptr; }));
  EXPECT_TRUE(app.container().read(manualOfflineModeProvider)) << "cancelled: nothing changed";
  step("resync warned");

  // Looked up again, so that a card rebuilt since the first lookup does no harm.
  offline = named<PrimarySegmentedButton<bool>>(*page, "sync-offline-switch");
  offline->segmentButton(0).clicked();
  // Waits for the same three signs as before, now reversed, with the queued customer still there
  // to be sent.
  ASSERT_TRUE(app.waitUntil([&] {
    return !app.container().read(manualOfflineModeProvider) && port->isConnected() &&
           shows(app, "Online");
  })) << "the switch connects again";
  step("online");

  app.window().resize(860, 800);
  ASSERT_TRUE(app.waitUntil([&] { return !page->layout().twoColumns; }));
  app.screenshot("settings_one_column");
  step("one column");
  test::closeAndAwaitExit(app);
}

// ---- Second start: the settings are back; then the wipe ----

void restartThenWipe() {
  RunningApp app;
  // The start may lead to either page, depending on whether the session was kept. Both are
  // accepted here, and a sign-in follows if the login is shown.
  ASSERT_TRUE(app.waitUntil([&] {
    return app.location() == "/dashboard" || app.location() == "/login";
  })) << app.location();
  if (app.location() == "/login") {
    test::signInToDashboard(app, kSettingsEmail);
  }
  ASSERT_TRUE(app.waitForLocation("/dashboard")) << app.location();
  app.settle();
  // Stored choices are read on the loop iteration after their first use.
  EXPECT_TRUE(app.waitUntil([&] {
    return app.container().read(themeModeProvider) == ThemeMode::dark &&
           app.container().read(developerModeProvider);
  }));
  // Changed by the first run through the performance card; here it is read from the container, and
  // further down from the switch itself.
  EXPECT_TRUE(app.container().read(lowEndModeProvider));
  step("restarted");

  SettingsPage* page = openSettings(app);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(app.waitUntil([&] { return named<Gtk::Switch>(*page, "auto-accept") != nullptr; }));
  // The four switches must show what the first run set: acceptance off, confirmation on, low-end
  // on, audio off.
  EXPECT_FALSE(named<Gtk::Switch>(*page, "auto-accept")->get_active());
  EXPECT_TRUE(named<Gtk::Switch>(*page, "confirm-before-finish")->get_active());
  EXPECT_TRUE(named<Gtk::Switch>(*page, "performance-low-end")->get_active());
  EXPECT_FALSE(named<Gtk::Switch>(*page, "audio-enabled")->get_active());
  EXPECT_EQ(named<Gtk::ComboBoxText>(*page, "inbox-retention")->get_active_text(), "7 dias");
  EXPECT_NE(page->card(SettingsCardKind::developer), nullptr);
  step("settings kept");
  // Stops before the wipe if a setting was lost. The parent then misses the "wiping" step, and the
  // data is still there.
  if (::testing::Test::HasFailure()) {
    return;
  }

  app.buttonWithText("Remover dados e fechar")->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<AppDialog>() != nullptr; }));
  app.settle();
  app.screenshot("settings_wipe_question");
  // Reported before the press, because the process may end before anything more can be printed.
  // The time is part of the step's text, and the parent reads it with stepTime.
  step("wiping at " + std::to_string(test::monotonicMs()));
  app.buttonWithText("Remover e fechar")->clicked();
  // The condition is never true, so this keeps the main loop running until the wipe ends the
  // process. Getting past it means that the wait ran out.
  app.waitUntil([] { return false; });
  ADD_FAILURE() << "the application did not exit";
}

// Both scenarios are registered before main runs, under the names that the parent passes to
// runScenario.
[[maybe_unused]] const bool kSettingsScenarios = [] {
  test::registerScenario("ChangeEverySetting", changeEverySetting);
  test::registerScenario("RestartThenWipe", restartThenWipe);
  return true;
}();

// ---- The parent ----

std::string settingsFileText(const fs::path& file) {
  // A file that cannot be opened gives an empty text and no error here; parsing that as JSON then
  // throws, and a search in it finds nothing.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> filesUnder(const fs::path& folder) {
  std::vector<std::string> found;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception. The list is only used to tell what was left behind.
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (!entry.is_directory()) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

TEST(SettingsEndToEnd, EveryCardChangesItsSettingWhichSurvivesARestartAndTheWipeRemovesAll) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  // The settings folder inside the temporary home, read after the first run and expected to be
  // gone after the second.
  const fs::path data = home.path() / ".config" / "Corvel";
  const std::string password = "demo-e2e-senha";
  // Lives until the end of the test, so both runs talk to the same server with the same password.
  test::StandinProcess server("e2e-token", password);
  const std::map<std::string, std::string> env{{"PDV_API_BASE_URL", server.baseUrl()},
                                               {"PDV_E2E_PASSWORD", password}};

  const test::ChildRun first = test::runScenario("ChangeEverySetting", env);
  ASSERT_TRUE(first.reached("settings changed")) << first.output;
  EXPECT_TRUE(first.reached("resync warned")) << first.output;
  EXPECT_TRUE(first.reached("online")) << first.output;
  EXPECT_TRUE(first.reached("one column")) << first.output;
  EXPECT_TRUE(first.exited && first.status == 0) << first.output;

  // Read once the first child's run has returned, so these are the values a restart would find.
  const boost::json::value preferences =
      boost::json::parse(settingsFileText(data / "preferences.json"));
  const boost::json::object& stored = preferences.as_object();
  // Comparing the serialized JSON checks the type as well as the value: the number 2 gives 2,
  // while a string would keep its quotes.
  EXPECT_EQ(boost::json::serialize(stored.at("theme_mode")), "2");
  EXPECT_EQ(boost::json::serialize(stored.at("developer_mode_unlocked")), "true");
  EXPECT_EQ(boost::json::serialize(stored.at("inbox_media_retention_days")), "7");
  EXPECT_EQ(boost::json::serialize(stored.at("audio_notification_enabled")), "false");
  EXPECT_EQ(boost::json::serialize(stored.at("order_confirm_before_finish")), "true");
  // This setting is kept outside the preferences, in a plain text file of its own, so it is
  // searched for as a line of text.
  EXPECT_NE(settingsFileText(data / "performance.conf").find("low_end_mode=true"),
            std::string::npos);
  // The second run starts from these files, so it is not worth starting if they are wrong.
  if (HasFailure()) {
    return;
  }

  const test::ChildRun second = test::runScenario("RestartThenWipe", env);
  ASSERT_TRUE(second.reached("settings kept")) << second.output;
  // Without this step a zero exit would not show that the wipe had been asked for.
  ASSERT_TRUE(second.stepTime("wiping").has_value()) << second.output;
  EXPECT_TRUE(second.exited && second.status == 0) << second.output;
  // The folder itself must be gone, not just its files; on failure the message lists the files
  // that remain.
  EXPECT_FALSE(fs::exists(data)) << "left: " << testing::PrintToString(filesUnder(data));
  EXPECT_FALSE(fs::exists(home.path() / ".local" / "share" / "com.corvel.pdv"));
  EXPECT_FALSE(fs::exists(home.path() / ".cache" / "com.corvel.pdv" / "inbox_media"));
  const fs::path secrets = home.path() / "e2e-secret-service.json";
  // The file of secrets may be absent, and that is accepted. If it exists it must hold an empty
  // JSON object, so no entry outlives the wipe.
  if (fs::exists(secrets)) {
    const boost::json::value kept = boost::json::parse(settingsFileText(secrets));
    EXPECT_TRUE(kept.is_object() && kept.as_object().empty()) << boost::json::serialize(kept);
  }
}

}  // namespace
}  // namespace settings_e2e_test
}  // namespace pdv
