// The new-order alert: which events sound, the 10 s repetition on virtual
// time, acknowledgement, the single chime and the recent status changes.
#include "pdv/alerts/order_notification_service.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "tests/pdv/alerts/recording_alert_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace order_notification_service_test {
namespace {

using namespace std::chrono_literals;
using test::RecordingAlertPlayer;
using test::runToCompletion;

// One virtual time drives both the service's scheduler and its clock, so repetition and playing
// time move together when a test advances it. Tests read two records: the player's list of calls
// and the id lists gathered in pulses.
class OrderNotificationServiceTest : public ::testing::Test {
 protected:
  OrderNotificationServiceTest() {
    // Both time pointers use the aliasing constructor with an empty owner: they point at time_ but
    // own nothing. time_ must therefore outlive the service, which holds because it is declared
    // before service_ and so destroyed after it.
    service_ = OrderNotificationService::create(
        [this] { return player_; },
        std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_),
        std::shared_ptr<const Clock>(std::shared_ptr<const Clock>{}, &time_));
    pulses_ = service_->alertPulses().listen(
        [this](const std::vector<std::string>& ids) { pulses.push_back(ids); });
    runToCompletion(service_->initialize());
    // Drops the load of the default sound, so a test can compare the whole call list with just
    // what its own steps caused.
    player_->calls.clear();
  }
  // Waits for disposal in the destructor body, while the player, the time and the pulse list still
  // exist; members are destroyed after it.
  ~OrderNotificationServiceTest() override { runToCompletion(service_->dispose()); }

  long plays() const { return player_->count("play"); }
  // Moving the time fires due timers; the pump then runs what they posted to the main loop.
  // Without it an assertion right after could miss that work.
  void advance(std::chrono::milliseconds span) {
    time_.advance(span);
    test::pumpPending();
  }

  VirtualTime time_;
  std::shared_ptr<RecordingAlertPlayer> player_ = std::make_shared<RecordingAlertPlayer>();
  std::shared_ptr<OrderNotificationService> service_;
  std::vector<std::vector<std::string>> pulses;
  // Declared after the vector its callback fills, so the subscription is destroyed first.
  Subscription pulses_;
};

TEST_F(OrderNotificationServiceTest, InitialisationLoadsTheDefaultSoundOnce) {
  // Needs its own player and service, because the fixture has already initialised service_ and
  // cleared the record of its load.
  auto player = std::make_shared<RecordingAlertPlayer>();
  auto service = OrderNotificationService::create(
      [player] { return player; }, std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_),
      std::shared_ptr<const Clock>(std::shared_ptr<const Clock>{}, &time_));
  // Both calls are made before either task is run to its end, so the second meets an
  // initialisation still under way or just finished. Comparing the whole list below shows that it
  // adds no second load.
  Task<void> first = service->initialize();
  Task<void> second = service->initialize();
  runToCompletion(std::move(first));
  runToCompletion(std::move(second));
  EXPECT_EQ(player->calls, (std::vector<std::string>{"load assets/sounds/corvel-classic.mp3"}));
  EXPECT_TRUE(service->soundLoaded());
  runToCompletion(service->dispose());
  EXPECT_EQ(player->calls.back(), "dispose");
}

TEST_F(OrderNotificationServiceTest, AnAlertingOrderRepeatsEveryTenSecondsUntilAcknowledged) {
  runToCompletion(service_->onNewOrder("p1", "pending"));
  EXPECT_EQ(plays(), 0) << "pending needs no action";
  EXPECT_TRUE(service_->alertingOrderIds().empty());

  runToCompletion(service_->onNewOrder("o1", "open"));
  EXPECT_EQ(player_->calls, (std::vector<std::string>{"seek 0", "play"}));
  EXPECT_TRUE(service_->alertTimerRunning());
  // Pulses are checked after a pump, so one posted to the loop has reached the listener. The size
  // must be asserted before pulses[0] is read.
  test::pumpPending();
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(pulses[0], (std::vector<std::string>{"o1"}));

  // The sound counts as playing for 8 s; each tick after that replays it.
  for (int tick = 1; tick <= 3; ++tick) {
    // The first play came at 0 s. For tick 1 the count is still 1 at 9.999 s and becomes 2 at 10
    // s; after tick 3, at 30 s, it is 4.
    advance(9999ms);
    EXPECT_EQ(plays(), tick) << "not before the 10 s mark";
    advance(1ms);
    EXPECT_EQ(plays(), tick + 1) << "tick " << tick;
  }

  runToCompletion(service_->acknowledgeOrder("o1"));
  EXPECT_EQ(player_->calls.back(), "stop") << "the last acknowledgement stops at once";
  EXPECT_FALSE(service_->alertTimerRunning());
  EXPECT_FALSE(service_->soundPlaying());
  // Long enough for six more repetitions, so a count still at 4 shows that the timer has really
  // ended.
  advance(60s);
  EXPECT_EQ(plays(), 4);
}

TEST_F(OrderNotificationServiceTest, StatusChangesAddRemoveOrKeepAlerts) {
  runToCompletion(service_->onOrderStatusChanged("a", "new_items"));
  runToCompletion(service_->onOrderStatusChanged("b", "open"));
  EXPECT_EQ(plays(), 2);
  runToCompletion(service_->onOrderStatusChanged("a", "new_items"));
  EXPECT_EQ(plays(), 2) << "an order already alerting plays nothing extra";
  // The same status acts differently by order: "a" is already alerting and stays in the set, while
  // "c" is not and is not added. The set remains a and b.
  runToCompletion(service_->onOrderStatusChanged("a", "cancellation_requested"));
  runToCompletion(service_->onOrderStatusChanged("c", "cancellation_requested"));
  EXPECT_EQ(service_->alertingOrderIds(), (std::vector<std::string>{"a", "b"}));

  // Taken before the removal, so the later comparison shows whether handling "a" alone sent a
  // stop, whatever earlier steps recorded.
  const long stops = player_->count("stop");
  runToCompletion(service_->onOrderStatusChanged("a", "processing"));
  EXPECT_EQ(service_->alertingOrderIds(), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(service_->alertTimerRunning()) << "one of two handled keeps the repetition";
  EXPECT_EQ(player_->count("stop"), stops) << "the sound goes on";

  // A dispute joins the same set as the orders, so the same retain call below can filter it.
  runToCompletion(service_->onNewDispute("d"));
  EXPECT_EQ(service_->alertingOrderIds(), (std::vector<std::string>{"b", "d"}));
  // The predicate names the ids to keep and the result lists those removed: with b and d alerting,
  // keeping d returns b. A predicate that keeps everything returns an empty list.
  const auto removed =
      runToCompletion(service_->retainAlerts([](const std::string& id) { return id == "d"; }));
  EXPECT_EQ(removed, (std::vector<std::string>{"b"}));
  EXPECT_EQ(runToCompletion(service_->retainAlerts([](const std::string&) { return true; })),
            std::vector<std::string>{});
}

TEST_F(OrderNotificationServiceTest, AChimeIsNotCutByRemovals) {
  runToCompletion(service_->onNewOrder("a", "open"));
  runToCompletion(service_->onNewOrder("b", "open"));
  runToCompletion(service_->playOnce());
  // Two new orders give two plays and the chime the third.
  EXPECT_EQ(plays(), 3);
  EXPECT_EQ(service_->alertingOrderIds().size(), 2u) << "the chime changes no alert";

  const long restarts = player_->count("stop");
  // "b" is still alerting here, yet the timer stops: a removal during a chime ends the repetition
  // even when other alerts remain.
  runToCompletion(service_->acknowledgeOrder("a"));
  EXPECT_FALSE(service_->alertTimerRunning()) << "the repetition stops while the chime runs";
  runToCompletion(service_->acknowledgeOrder("b"));
  EXPECT_EQ(player_->count("stop"), restarts) << "the chime is left to finish";
  advance(30s);
  EXPECT_EQ(plays(), 3);

  // After the chime, the next alerting event resumes the repetition.
  runToCompletion(service_->onNewOrder("c", "open"));
  EXPECT_TRUE(service_->alertTimerRunning());
  // The fake player never ends a sound by itself, so the test reports the end of playback. The new
  // order "c" was play 4, and the tick 10 s later is play 5.
  player_->report({false, AlertAudioPlayer::Processing::completed});
  advance(10s);
  EXPECT_EQ(plays(), 5);
}

TEST_F(OrderNotificationServiceTest, DisabledEventsKeepTheSetButStaySilent) {
  runToCompletion(service_->setEnabled(false));
  runToCompletion(service_->onNewOrder("a", "open"));
  runToCompletion(service_->playOnce());
  // Covers three repetition periods, so a timer started in spite of the switch would show up as
  // plays.
  advance(30s);
  EXPECT_EQ(plays(), 0);
  EXPECT_TRUE(pulses.empty());
  EXPECT_EQ(service_->alertingOrderIds(), (std::vector<std::string>{"a"}));

  // "a" was added while disabled. Enabling finds it in the set, plays at once and starts the timer
  // without a new event.
  runToCompletion(service_->setEnabled(true));
  EXPECT_EQ(plays(), 1) << "switching on resumes the alert";
  EXPECT_TRUE(service_->alertTimerRunning());
  runToCompletion(service_->setEnabled(false));
  EXPECT_FALSE(service_->alertTimerRunning());
  EXPECT_EQ(player_->calls.back(), "stop");
}

TEST_F(OrderNotificationServiceTest, ABrokenSoundKeepsThePreviousOneAndLogs) {
  test::LogCapture logs;
  // Set after the fixture has loaded the default sound, so that load succeeded and there is a
  // previous asset to fall back on.
  player_->broken = {"assets/sounds/missing.mp3"};
  runToCompletion(service_->setSoundAsset("assets/sounds/missing.mp3"));
  EXPECT_EQ(service_->soundAsset(), "assets/sounds/corvel-classic.mp3");
  EXPECT_TRUE(
      logs.contains(spdlog::level::err, "Failed to load sound asset assets/sounds/missing.mp3"));
  runToCompletion(service_->setSoundAsset("assets/sounds/cristal.mp3"));
  EXPECT_EQ(service_->soundAsset(), "assets/sounds/cristal.mp3");
  // A failed load followed by a good one must leave the service able to play.
  runToCompletion(service_->onNewOrder("a", "open"));
  EXPECT_EQ(plays(), 1);
}

TEST_F(OrderNotificationServiceTest, RecentStatusChangesForTheCards) {
  std::vector<std::string> changes;
  auto sub = service_->statusChanges().listen(
      [&changes](const std::string& id) { changes.push_back(id); });
  service_->notifyStatusChange("a", "ready");
  service_->notifyStatusChange("a", "ready");
  test::pumpPending();
  EXPECT_EQ(changes, (std::vector<std::string>{"a"})) << "the same status twice is one change";

  // The limit is inclusive: at exactly 6 s the change still counts, at 6.001 s it does not.
  advance(6s);
  EXPECT_TRUE(service_->wasRecentlyChanged("a")) << "6 s is still recent";
  advance(1ms);
  EXPECT_FALSE(service_->wasRecentlyChanged("a"));
  EXPECT_FALSE(service_->wasRecentlyChanged("never"));

  advance(25s);  // older than 30 s: dropped at the next record
  service_->notifyStatusChange("b", "ready");
  // The first record of "a" is now 31.001 s old (6 s + 1 ms + 25 s). Once it is dropped, the same
  // status "ready" counts as a new change, which gives the second "a" in the list.
  service_->notifyStatusChange("a", "ready");
  test::pumpPending();
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace
}  // namespace order_notification_service_test
}  // namespace pdv
