// The alert sound settings over a real preferences file in a temporary
// HOME and the real sound list: defaults, the choice applied to the alert
// service and kept across a restart, the preview's player.
#include "pdv/alerts/audio_notification_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/app/asset_directory.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_store.h"
#include "pdv/alerts/alert_providers.h"
#include "tests/pdv/alerts/recording_alert_player.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace audio_notification_settings_test {
namespace {

using test::RecordingAlertPlayer;

class AudioNotificationSettingsTest : public ::testing::Test {
 protected:
  // The container goes first because its overrides point at time_ and its player factory captures
  // this. The pump then runs what it left on the main loop while the other members still exist.
  ~AudioNotificationSettingsTest() override {
    container_.reset();
    test::pumpPending();
  }

  std::filesystem::path preferencesFile() const {
    return home_.configDir() / PreferencesStore::kFileName;
  }

  // A fresh application over the same preferences file; every player the
  // container makes is kept, the alert service's first.
  void start(std::filesystem::path assets = pdv::test::sourceDir() / "assets") {
    // The old container is taken down, and its pending work run, before its players and its store
    // are replaced. Clearing players_ makes index 0 refer to the new container's first player.
    container_.reset();
    test::pumpPending();
    players_.clear();
    // The file is opened again instead of reusing the store object, which is what lets a second
    // start() stand for a restart.
    preferences_ = PreferencesStore::open(preferencesFile());
    // The aliasing constructor with an empty owner gives a pointer to time_ that has no reference
    // count and never deletes it. The fixture therefore has to outlive the container.
    auto scheduler = std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_);
    auto clock = std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, &time_);
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(schedulerProvider, scheduler),
        overrideWithValue(clockProvider, clock),
        overrideWithValue(preferencesServiceProvider,
                          std::make_shared<PreferencesService>(preferences_)),
        overrideWithValue(assetDirectoryProvider, assets),
        overrideWithValue(alertAudioPlayerFactoryProvider, AlertAudioPlayerFactory([this] {
                            // Players are kept in the order they are made; servicePlayer() relies
                            // on that order.
                            players_.push_back(std::make_shared<RecordingAlertPlayer>());
                            return players_.back();
                          })),
    });
  }

  // Starts applying the settings and waits for the list and the stored
  // choice.
  void applySettings() {
    // Held in a member because the listening ends with the subscription, and the tests change
    // settings after this method has returned.
    keep_ = container_->listen(
        audioNotificationServiceListenerProvider, [](bool) {}, true);
    // The stored choice and the sound list arrive independently, so both are awaited; the last
    // pump lets the resulting changes reach the alert service.
    test::runToCompletion(settings().loaded());
    test::runToCompletion(container_->read(audioNotificationOptionsProvider.future()));
    test::pumpPending();
  }

  AudioNotificationSettingsNotifier& settings() {
    return container_->read(audioNotificationSettingsProvider.notifier());
  }
  std::shared_ptr<OrderNotificationService> service() {
    return container_->read(orderNotificationServiceProvider);
  }
  // Valid only where the alert service was the first to ask for a player. In the preview test
  // index 0 is the previewer's own player.
  RecordingAlertPlayer& servicePlayer() { return *players_.at(0); }

  test::TempHome home_;
  VirtualTime time_;
  std::shared_ptr<PreferencesStore> preferences_;
  std::vector<std::shared_ptr<RecordingAlertPlayer>> players_;
  std::unique_ptr<ProviderContainer> container_;
  ProviderSubscription keep_;
  test::LogCapture logs_;
};

TEST_F(AudioNotificationSettingsTest, TheChosenSoundAppliesAtOnceAndSurvivesARestart) {
  start();
  applySettings();
  EXPECT_EQ(container_->read(audioNotificationSettingsProvider), AudioNotificationSettings{});
  EXPECT_TRUE(service()->enabled());
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/corvel-classic.mp3");
  const auto options = container_->read(audioNotificationOptionsProvider).value();
  ASSERT_GE(options.size(), 2u);
  EXPECT_EQ(options[0].file, "corvel-classic.mp3");

  settings().setOptionId("cristal.mp3");
  test::pumpPending();
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/cristal.mp3");
  // The load being the last call also shows that choosing a sound does not start playing it.
  EXPECT_EQ(servicePlayer().calls.back(), "load assets/sounds/cristal.mp3");

  start();
  applySettings();
  EXPECT_EQ(container_->read(audioNotificationSettingsProvider).optionId, "cristal.mp3");
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/cristal.mp3");
}

TEST_F(AudioNotificationSettingsTest, AStoredSoundThatIsGoneFallsBackToTheDefault) {
  // Written through a separate store before start() opens the file, so the value counts as one
  // left by an earlier run.
  preferences_ = PreferencesStore::open(preferencesFile());
  preferences_->setString(PreferenceKeys::kAudioNotificationOptionId.name, "retirado.mp3");
  start();
  applySettings();
  // The stored name stays in the settings although no sound matches it; only the asset handed to
  // the service falls back.
  EXPECT_EQ(container_->read(audioNotificationSettingsProvider).optionId, "retirado.mp3");
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/corvel-classic.mp3");
}

// Choices made before the stored values were read are newer than those.
TEST_F(AudioNotificationSettingsTest, AChangeBeforeTheStoredSettingsWereReadIsKept) {
  preferences_ = PreferencesStore::open(preferencesFile());
  preferences_->setString(PreferenceKeys::kAudioNotificationOptionId.name, "suave.mp3");
  preferences_->setBool(PreferenceKeys::kAudioNotificationEnabled.name, false);
  start();
  // Made before anything has waited for the stored values. The merge goes field by field: optionId
  // keeps campainha.mp3 over the stored suave.mp3, while enabled, untouched here, takes the stored
  // false.
  settings().setOptionId("campainha.mp3");
  applySettings();
  const AudioNotificationSettings read = container_->read(audioNotificationSettingsProvider);
  EXPECT_EQ(read.optionId, "campainha.mp3");
  EXPECT_FALSE(read.enabled);
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/campainha.mp3");
  EXPECT_FALSE(service()->enabled());
  // Read through a new store to show that the early choice also replaced suave.mp3 in the file.
  EXPECT_EQ(
      PreferencesStore::open(preferencesFile())->get(PreferenceKeys::kAudioNotificationOptionId),
      "campainha.mp3");
}

TEST_F(AudioNotificationSettingsTest, SwitchingOffStopsTheAlertAndSwitchingOnPlaysAtOnce) {
  start();
  applySettings();
  // This order is never acknowledged, so it is still waiting when the sound is switched on again
  // below.
  test::runToCompletion(service()->onNewOrder("o-1", "open"));
  ASSERT_EQ(servicePlayer().count("play"), 1);

  settings().setEnabled(false);
  test::pumpPending();
  EXPECT_FALSE(service()->enabled());
  EXPECT_EQ(servicePlayer().calls.back(), "stop");
  EXPECT_EQ(preferences_->get(PreferenceKeys::kAudioNotificationEnabled), false);
  // An alert repeats every 10 s of virtual time, so a timer still running would show up here as
  // further plays.
  time_.advance(std::chrono::seconds(30));
  EXPECT_EQ(servicePlayer().count("play"), 1);

  settings().setEnabled(true);
  test::pumpPending();
  // No time has passed since the switch, so the second play comes from the switch itself and not
  // from a repeat.
  EXPECT_EQ(servicePlayer().count("play"), 2);
}

TEST_F(AudioNotificationSettingsTest, AnUnreadableListKeepsTheServicesSound) {
  const auto assets = home_.path() / "assets";
  std::filesystem::create_directories(assets / "sounds");
  // The entry lacks a name, which makes the whole list unreadable. The stored choice x.mp3 is
  // therefore not applied, although the list mentions it.
  std::ofstream(assets / "sounds" / "notifications.json") << R"([{"file":"x.mp3"}])";
  preferences_ = PreferencesStore::open(preferencesFile());
  preferences_->setString(PreferenceKeys::kAudioNotificationOptionId.name, "x.mp3");
  start(assets);
  // applySettings() does not fit here, as it waits for the options to load and these end in an
  // error. The test waits for that error state instead.
  keep_ = container_->listen(
      audioNotificationServiceListenerProvider, [](bool) {}, true);
  test::runToCompletion(settings().loaded());
  ASSERT_TRUE(test::pumpUntil(
      [&] { return container_->read(audioNotificationOptionsProvider).hasError(); }));
  test::pumpPending();
  EXPECT_EQ(service()->soundAsset(), "assets/sounds/corvel-classic.mp3");
  EXPECT_TRUE(logs_.contains("Alert sound list unreadable"));
}

TEST_F(AudioNotificationSettingsTest, ASecondPreviewStopsTheFirstAndPlaysFromTheStart) {
  start();
  std::shared_ptr<AudioNotificationPreviewer> previewer;
  // Stands for an open screen: the previewer is kept as long as this subscription lives.
  ProviderSubscription screen = container_->listen(
      audioNotificationPreviewerProvider, [](const std::shared_ptr<AudioNotificationPreviewer>&) {},
      true);
  previewer = container_->read(audioNotificationPreviewerProvider);
  test::runToCompletion(previewer->preview("assets/sounds/cristal.mp3"));
  test::runToCompletion(previewer->preview("assets/sounds/suave.mp3"));
  ASSERT_EQ(players_.size(), 1u);  // its own player, made once
  // Each preview runs stop, load, play, so even the first one begins with a stop although nothing
  // is playing yet.
  EXPECT_EQ(players_[0]->calls,
            (std::vector<std::string>{"stop", "load assets/sounds/cristal.mp3", "play", "stop",
                                      "load assets/sounds/suave.mp3", "play"}));

  // Makes the player fail for this asset; the failure ends up as a warning in the log.
  players_[0]->broken.insert("assets/sounds/gone.mp3");
  test::runToCompletion(previewer->preview("assets/sounds/gone.mp3"));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Audio preview failed"));

  // Released with the last screen that used it.
  screen = ProviderSubscription{};
  test::pumpPending();
  test::pumpPending();
  // The local previewer pointer is still held at this point, so the dispose comes from the
  // provider's release and not from the object's destruction.
  EXPECT_EQ(players_[0]->calls.back(), "dispose");
}

}  // namespace
}  // namespace audio_notification_settings_test
}  // namespace pdv
