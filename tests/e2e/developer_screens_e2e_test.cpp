// The developer screens in the real program against the stand-in server
// (its own process with the demo store): developer mode switched on from
// the about card, then each screen opened from its tile of the developer
// card and left again with the back arrow. Screenshots of each.
#include <gtest/gtest.h>

#include "pdv/pages/developer/database_viewer_screen.h"
#include "pdv/pages/developer/realtime_logs_screen.h"
#include "pdv/pages/developer/sync_queue_screen.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/pages/settings/settings_page.h"
#include "pdv/router/pdv_routes.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/app/ui_providers.h"

namespace pdv {
namespace developer_screens_e2e_test {
namespace {

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

// Walks the window's widgets and keeps the first mapped one with this name; a tile that is built
// but not on screen does not count. The result is null when there is none or when the widget is
// not a button, so callers poll until it appears.
Gtk::Button* developerTile(RunningApp& app, const std::string& name) {
  Gtk::Button* found = nullptr;
  RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
    if (found == nullptr && widget.get_name() == name && widget.get_mapped()) {
      found = dynamic_cast<Gtk::Button*>(&widget);
    }
  });
  return found;
}

// One round trip from the settings to a screen and back. It starts from and ends on a shown
// settings page, which is what lets the calls follow one another; `Screen` is the widget type that
// proves the right page came up.
template <class Screen>
void openFromTile(RunningApp& app, const std::string& tile, const std::string& location,
                  const std::string& shot) {
  ASSERT_TRUE(app.waitUntil([&] { return developerTile(app, tile) != nullptr; })) << tile;
  developerTile(app, tile)->clicked();
  ASSERT_TRUE(app.waitForLocation(location)) << app.location();
  // The location can change before the page is built, so the widget is awaited as well before the
  // screenshot.
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<Screen>() != nullptr; })) << location;
  app.screenshot(shot);
  step("opened " + location);
  // The task of `pop` is let go; the two waits below tell when the way back is done.
  app.container().read(appRouterProvider)->pop().detach();
  ASSERT_TRUE(app.waitForLocation("/settings")) << app.location();
  ASSERT_TRUE(app.waitUntil([&] { return app.shown<SettingsPage>() != nullptr; }));
}

void openEveryDeveloperScreen() {
  RunningApp app;
  test::signInToDashboard(app, "operador@demo.local");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  app.window().resize(1280, 800);
  app.container().read(appRouterProvider)->go("/settings").detach();
  SettingsPage* page = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (page = app.shown<SettingsPage>()) != nullptr; }));
  auto* about = dynamic_cast<AboutCard*>(page->card(SettingsCardKind::about));
  ASSERT_NE(about, nullptr);
  // The developer card comes only after these taps, and not necessarily at once, so its arrival is
  // awaited and not read straight after the seventh.
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  ASSERT_TRUE(app.waitUntil([&] { return page->card(SettingsCardKind::developer) != nullptr; }));
  step("developer mode");

  openFromTile<DatabaseViewerScreen>(app, "developer-data", "/settings/developer/database",
                                     "developer_database_viewer");
  openFromTile<SyncQueueScreen>(app, "developer-queue", "/settings/developer/sync-queue",
                                "developer_sync_queue");
  openFromTile<RealtimeLogsScreen>(app, "developer-logs", "/settings/developer/logs",
                                   "developer_realtime_logs");
  step("all screens");
  test::closeAndAwaitExit(app);
}

// Registers the scenario before `main`, so the child process finds it by name.
[[maybe_unused]] const bool kDeveloperScenarios = [] {
  test::registerScenario("OpenEveryDeveloperScreen", openEveryDeveloperScreen);
  return true;
}();

TEST(DeveloperScreensEndToEnd, EachScreenOpensFromItsTileOfTheDeveloperCard) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  const std::string password = "demo-e2e-senha";
  // The server has to be up before the environment is put together, since its base address goes
  // into it, and has to outlive the child's run. The same password goes to both sides, or the
  // sign-in would be refused.
  test::StandinProcess server("e2e-token", password);
  const std::map<std::string, std::string> env{{"PDV_API_BASE_URL", server.baseUrl()},
                                               {"PDV_E2E_PASSWORD", password}};
  const test::ChildRun run = test::runScenario("OpenEveryDeveloperScreen", env);
  // The marks are checked in the order the child sets them, so the first one missing names the
  // screen where it stopped.
  EXPECT_TRUE(run.reached("developer mode")) << run.output;
  EXPECT_TRUE(run.reached("opened /settings/developer/database")) << run.output;
  EXPECT_TRUE(run.reached("opened /settings/developer/sync-queue")) << run.output;
  EXPECT_TRUE(run.reached("opened /settings/developer/logs")) << run.output;
  EXPECT_TRUE(run.reached("all screens")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
}

}  // namespace
}  // namespace developer_screens_e2e_test
}  // namespace pdv
