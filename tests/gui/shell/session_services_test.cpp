// The application's session services as the shell runs them: once an
// operator is signed in with a resolved store, the inbox media janitor is
// alive and has cleaned the media folder of the temporary HOME; signing out
// disposes it. The orders alerting when the session ends stop alerting.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdv/alerts/alert_providers.h"
#include "pdv/alerts/order_alert_listener.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/bindings/pdv_app_overrides.h"
#include "pdv/bindings/session_shell.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/session/session_sync_port.h"
#include "pdv/shell/pdv_shell.h"
#include "tests/pdv/session/auth_test_support.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace session_services_test {
namespace {

namespace fs = std::filesystem;

// Connects at once and syncs nothing: the test is about what runs beside
// the connection.
class ConnectingSyncPort : public SessionSyncPort {
 public:
  bool connected = false;
  Task<bool> connect(SyncClient::TokenProvider, std::string, std::string, bool) override {
    connected = true;
    return ready(true);
  }
  Task<void> disconnect(bool) override {
    connected = false;
    return ready();
  }
  Task<void> dispose() override { return ready(); }
  Task<void> fullSync() override { return ready(); }
  bool isConnected() const override { return connected; }
};

class SessionServicesTest : public test::SessionFixture {
 protected:
  SessionServicesTest() {
    std::vector<Override> all = pdvAppOverrides();
    for (auto& entry : overrides()) {
      all.push_back(std::move(entry));
    }
    all.push_back(overrideWithValue(
        sessionSyncPortProvider,
        std::shared_ptr<SessionSyncPort>(std::make_shared<ConnectingSyncPort>())));
    app_ = std::make_unique<ProviderContainer>(std::move(all));
  }
  ~SessionServicesTest() override {
    shell_.reset();
    app_.reset();
  }

  // An item last used 40 days ago (the default retention is 30) and the
  // leftover of an interrupted download.
  void seedExpiredMedia() {
    fs::create_directories(media_);
    std::ofstream(media_ / "OLDPHOTO01.jpg") << "old photo";
    std::ofstream(media_ / "HALFVIDEO1.mp4.part") << "half";
    const std::int64_t used =
        std::chrono::floor<std::chrono::milliseconds>(time_.nowUtc() - std::chrono::days(40))
            .time_since_epoch()
            .count();
    std::ofstream(media_ / "index.json") << boost::json::serialize(boost::json::object{
        {"v", 1},
        {"entries",
         {{"OLDPHOTO01", {{"file", "OLDPHOTO01.jpg"}, {"size", 9}, {"accessed", used}}}}}});
  }

  // The janitor's first pass reads the test's clock; it has to be over before
  // the fixture and its clock go.
  bool janitorPassDone() {
    std::ifstream in(media_ / "index.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !fs::exists(media_ / "OLDPHOTO01.jpg") && !text.empty() &&
           text.find("OLDPHOTO01") == std::string::npos;
  }

  test::TempHome home_;
  fs::path media_ = home_.cacheDir() / "com.corvel.pdv" / "inbox_media";
  std::unique_ptr<ProviderContainer> app_;
  std::unique_ptr<SessionShell> shell_;
};

TEST_F(SessionServicesTest, ASignedInSessionRunsTheMediaJanitorAndSignOutStopsIt) {
  seedExpiredMedia();
  storeSession(1);
  SessionShellHooks hooks = pdvSessionShellHooks();
  hooks.settleHandshake = [](ProviderContainer&) { return ready(); };
  shell_ = std::make_unique<SessionShell>(*app_, std::move(hooks));

  ASSERT_TRUE(test::pumpUntil(
      [&] {
        return !fs::exists(media_ / "OLDPHOTO01.jpg") &&
               !fs::exists(media_ / "HALFVIDEO1.mp4.part");
      },
      test::kHangGuard, &time_))
      << "the session never cleaned the media folder";
  EXPECT_TRUE(app_->exists(inboxMediaJanitorProvider));

  test::runToCompletion(shell_->signOut(), test::kHangGuard, &time_);
  EXPECT_TRUE(test::pumpUntil([&] { return !app_->exists(inboxMediaJanitorProvider); }))
      << "the janitor outlived the session";
}

// A session that ends while orders alert (a refused refresh token at start,
// a sign-out): the sign-in screen that follows stays quiet, and the alert
// listener does not outlive the session.
TEST_F(SessionServicesTest, TheAlertsOfASessionEndWithIt) {
  seedExpiredMedia();
  storeSession(1);
  SessionShellHooks hooks = pdvSessionShellHooks();
  hooks.settleHandshake = [](ProviderContainer&) { return ready(); };
  shell_ = std::make_unique<SessionShell>(*app_, std::move(hooks));
  ASSERT_TRUE(test::pumpUntil([&] { return app_->exists(orderNotificationListenerProvider); },
                              test::kHangGuard, &time_))
      << "the session never started its alert listener";
  std::shared_ptr<OrderNotificationService> alerts = app_->read(orderNotificationServiceProvider);
  test::runToCompletion(alerts->onNewOrder("o-1", "open"), test::kHangGuard, &time_);
  test::runToCompletion(alerts->onNewOrder("o-2", "new_items"), test::kHangGuard, &time_);
  ASSERT_EQ(alerts->alertingOrderIds().size(), 2u);
  ASSERT_TRUE(test::pumpUntil([&] { return janitorPassDone(); }, test::kHangGuard, &time_));

  // The store is cleared first and the session's providers reset after it,
  // each on a later turn of the loop.
  test::runToCompletion(shell_->signOut(), test::kHangGuard, &time_);
  EXPECT_TRUE(test::pumpUntil([&] { return !app_->exists(orderNotificationListenerProvider); },
                              test::kHangGuard, &time_))
      << "the alert listener outlived the session";
  EXPECT_TRUE(
      test::pumpUntil([&] { return alerts->alertingOrderIds().empty(); }, test::kHangGuard, &time_))
      << ::testing::PrintToString(alerts->alertingOrderIds());
}

}  // namespace
}  // namespace session_services_test
}  // namespace pdv
