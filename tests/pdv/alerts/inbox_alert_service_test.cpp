// The inbox alert: only the change into "waiting", only once seeded, only
// for the filtered store.
#include "pdv/alerts/inbox_alert_service.h"

#include <gtest/gtest.h>

#include "tests/pdv/alerts/recording_alert_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace inbox_alert_service_test {
namespace {

// Keeps the calls in order, with the asset appended to "play", so a test can compare whole
// sequences. Apart from the failure a test can switch on, its tasks are complete when returned.
class RecordingInboxPlayer : public InboxAlertPlayer {
 public:
  std::vector<std::string> calls;
  bool failPlay = false;
  Task<void> play(std::string asset) override {
    calls.push_back("play " + asset);
    if (failPlay) {
      // The call has already been recorded, and the error travels in the returned task instead of
      // being thrown out of play().
      return failed<void>(std::make_exception_ptr(std::runtime_error("device busy")));
    }
    return ready();
  }
  Task<void> stop() override {
    calls.push_back("stop");
    return ready();
  }
  Task<void> dispose() override {
    calls.push_back("dispose");
    return ready();
  }
  long plays() const {
    // rfind from position 0 matches only at the start of the entry, so an asset name that contains
    // "play" is not counted by itself.
    return std::count_if(calls.begin(), calls.end(),
                         [](const std::string& c) { return c.rfind("play", 0) == 0; });
  }
};

class InboxAlertServiceTest : public ::testing::Test {
 protected:
  // Sound and asset are set but nothing is seeded; each test chooses when that happens.
  InboxAlertServiceTest() {
    service_.soundAsset = "assets/sounds/cristal.mp3";
    service_.setEnabled(true);
  }
  // Has to stay above service_, whose initializer uses it, because members are built in the order
  // of declaration.
  std::shared_ptr<RecordingInboxPlayer> player_ = std::make_shared<RecordingInboxPlayer>();
  InboxAlertService service_{player_};
};

TEST_F(InboxAlertServiceTest, SoundsOnceOnTheChangeIntoWaiting) {
  service_.seed({{"c1", "bot"}, {"c2", "waiting"}});
  service_.onPush("c2", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 0) << "already waiting when seeded";
  service_.onPush("c1", "waiting", std::nullopt);
  EXPECT_EQ(player_->calls, (std::vector<std::string>{"play assets/sounds/cristal.mp3"}));
  service_.onPush("c1", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 1) << "the same waiting period sounds once";
  service_.onPush("c3", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 2) << "a conversation seen first while waiting";
  // Leaving "waiting" is what lets the next change back into it count as new.
  service_.onPush("c1", "human", std::nullopt);
  service_.onPush("c1", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 3) << "a new waiting period";
}

TEST_F(InboxAlertServiceTest, SilentUntilSeededAndAfterResetOrSwitchOff) {
  service_.onPush("c1", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 0) << "not seeded yet";
  EXPECT_EQ(service_.knownState("c1"), "waiting") << "states are tracked anyway";

  service_.seed({});
  // Takes the seeding back as well, so the push of c2 below stays silent.
  service_.reset();
  EXPECT_EQ(player_->calls.back(), "stop");
  service_.onPush("c2", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 0);

  service_.seed({});
  service_.setEnabled(false);
  service_.setEnabled(true);
  service_.onPush("c3", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 0) << "switching on again waits for a new seeding";
  // The waiting c3 is not made up for by this seeding; the one play counted below belongs to c4.
  service_.seed({});
  service_.onPush("c4", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 1);
}

TEST_F(InboxAlertServiceTest, StoreFilterAndMissingAsset) {
  service_.seed({});
  service_.storeFilter = "A";
  service_.onPush("b1", "waiting", std::string("B"));
  service_.onPush("a1", "waiting", std::string("A"));
  service_.onPush("x1", "waiting", std::nullopt);
  EXPECT_EQ(player_->plays(), 2) << "store B filtered out; a push without a store plays";

  // Without an asset nothing can be played, yet the state of a2 is still recorded.
  service_.soundAsset.reset();
  service_.onPush("a2", "waiting", std::string("A"));
  EXPECT_EQ(player_->plays(), 2);
  EXPECT_EQ(service_.knownState("a2"), "waiting");
}

TEST_F(InboxAlertServiceTest, PlayerFailuresAreLoggedNotThrown) {
  test::LogCapture logs;
  player_->failPlay = true;
  service_.seed({});
  EXPECT_NO_THROW(service_.onPush("c1", "waiting", std::nullopt));
  // Lets the outcome of the failed play be handled before the log is read.
  test::pumpPending();
  EXPECT_TRUE(logs.contains(spdlog::level::warn, "Inbox alert sound failed"));
  service_.dispose();
  EXPECT_EQ(player_->calls.back(), "dispose");
}

// The player is made by the first play and then reused. Stopping beforehand must not create one,
// which the count of 0 shows.
TEST(AudioInboxAlertPlayerTest, APlayStopsTheSoundBeforeLoadingTheNext) {
  auto audio = std::make_shared<test::RecordingAlertPlayer>();
  int created = 0;
  AudioInboxAlertPlayer player([&] {
    ++created;
    return audio;
  });
  test::runToCompletion(player.stop());
  EXPECT_EQ(created, 0) << "no player before the first play";
  test::runToCompletion(player.play("assets/sounds/cristal.mp3"));
  test::runToCompletion(player.play("assets/sounds/suave.mp3"));
  EXPECT_EQ(created, 1);
  // The stop comes before the load, so the old sound has ended before its asset is replaced.
  EXPECT_EQ(audio->calls,
            (std::vector<std::string>{"stop", "load assets/sounds/cristal.mp3", "play", "stop",
                                      "load assets/sounds/suave.mp3", "play"}));
  test::runToCompletion(player.dispose());
  EXPECT_EQ(audio->calls.back(), "dispose");
}

}  // namespace
}  // namespace inbox_alert_service_test
}  // namespace pdv
