// The inbox's shared audio player over a recording player (sound output
// cannot exist here), and the bubble's pure rules.
#include "pdv/inbox/media_audio.h"

#include <gtest/gtest.h>

#include "base/encoding/base64.h"
#include "pdv/inbox/media_bubble_rules.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace media_audio_test {
namespace {

// Writes down each command in order and reports the playing state to its listener at once, from
// inside the call. "broken.ogg" throws before anything is recorded, so a failed open leaves no
// trace in calls.
class RecordingMediaPlayer : public MediaAudioPlayer {
 public:
  void open(const std::filesystem::path& path) override {
    if (path.filename() == "broken.ogg") {
      throw std::runtime_error("cannot decode");
    }
    calls.push_back("open " + path.filename().string());
  }
  void play() override {
    calls.push_back("play");
    emit(true);
  }
  void pause() override {
    calls.push_back("pause");
    emit(false);
  }
  void stop() override {
    calls.push_back("stop");
    emit(false);
  }
  void setPlayingListener(std::function<void(bool)> listener) override {
    listener_ = std::move(listener);
  }
  void dispose() override { calls.push_back("dispose"); }
  // Called directly by a test, this reports a change that no command caused, such as a recording
  // that ran to its end.
  void emit(bool playing) {
    if (listener_) {
      listener_(playing);
    }
  }

  std::vector<std::string> calls;

 private:
  std::function<void(bool)> listener_;
};

TEST(MediaAudioControllerTest, OneAudioAtATime) {
  auto player = std::make_shared<RecordingMediaPlayer>();
  // The factory hands out the test's own player, so the test can read its calls even after the
  // container is gone. The container sits in a unique_ptr so that it can be destroyed before the
  // test ends.
  auto container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(
      mediaAudioPlayerFactoryProvider,
      MediaAudioPlayerFactory([player] { return std::shared_ptr<MediaAudioPlayer>(player); }))});
  auto& audio = container->read(mediaAudioProvider.notifier());
  const auto state = [&] { return container->read(mediaAudioProvider); };

  audio.toggle("VOICE-0001", std::nullopt);
  EXPECT_EQ(state(), MediaAudioState{}) << "nothing to load";
  audio.toggle("VOICE-0001", "/m/VOICE-0001.ogg");
  EXPECT_EQ(state(), (MediaAudioState{"VOICE-0001", true}));
  EXPECT_TRUE(audio.isCurrent("VOICE-0001"));

  // A second voice message stops the first.
  audio.toggle("VOICE-0002", "/m/VOICE-0002.ogg");
  EXPECT_EQ(state(), (MediaAudioState{"VOICE-0002", true}));
  // The path is needed only to open a file. For the audio that is already current, a press without
  // one switches between pause and play.
  audio.toggle("VOICE-0002", std::nullopt);
  EXPECT_EQ(state(), (MediaAudioState{"VOICE-0002", false}));
  // It ran to its end: the player says so, and a press plays it again.
  audio.toggle("VOICE-0002", std::nullopt);
  // Nothing is recorded here, since no command was given. The next press therefore adds a second
  // "play" in a row to the list checked below, without another "open".
  player->emit(false);
  EXPECT_EQ(state(), (MediaAudioState{"VOICE-0002", false}));
  audio.toggle("VOICE-0002", std::nullopt);
  EXPECT_EQ(state(), (MediaAudioState{"VOICE-0002", true}));

  // Not the current audio, so nothing stops; the single "stop" at the end of the list comes from
  // the next call.
  audio.stopIf("VOICE-0001");
  EXPECT_TRUE(audio.isCurrent("VOICE-0002"));
  audio.stopIf("VOICE-0002");
  EXPECT_EQ(state(), MediaAudioState{});
  EXPECT_EQ(player->calls,
            (std::vector<std::string>{"open VOICE-0001.ogg", "play", "stop", "open VOICE-0002.ogg",
                                      "play", "pause", "play", "play", "stop"}));

  test::LogCapture log;
  audio.toggle("VOICE-0003", "/m/broken.ogg");
  // The exception from open() stays inside the controller: the state returns to empty and a
  // warning is logged.
  EXPECT_EQ(state(), MediaAudioState{});
  EXPECT_TRUE(log.contains(spdlog::level::warn, "Inbox audio could not play"));

  container.reset();
  EXPECT_EQ(player->calls.back(), "dispose");
}

TEST(MediaBubbleRulesTest, DurationsShapesAndPreviews) {
  // Fractions of a second are dropped and minutes are not carried into hours: 3725 seconds are 62
  // × 60 + 5, shown as "62:05". Negative lengths count as zero.
  EXPECT_EQ(mediaDurationText(7.4), "0:07");
  EXPECT_EQ(mediaDurationText(750), "12:30");
  EXPECT_EQ(mediaDurationText(3725), "62:05");
  EXPECT_EQ(mediaDurationText(-3), "0:00");
  EXPECT_EQ(mediaBubbleShape(InboxMessageKind::sticker), MediaBubbleShape::photo);
  EXPECT_EQ(mediaBubbleShape(InboxMessageKind::video), MediaBubbleShape::file);
  EXPECT_FALSE(isMediaBubbleKind(InboxMessageKind::location));

  const Bytes hello{'h', 'e', 'l', 'l', 'o'};
  // The data URL's prefix and line breaks within the text are skipped, and the next case shows
  // that missing padding is accepted.
  EXPECT_EQ(decodeMediaThumbnail("data:image/jpeg;base64,aGVs\r\nbG8="), hello);
  EXPECT_EQ(decodeMediaThumbnail("aGVsbG8"), hello);
  EXPECT_EQ(decodeMediaThumbnail("não é base64"), std::nullopt);
  EXPECT_EQ(decodeMediaThumbnail(""), std::nullopt);
  EXPECT_EQ(decodeMediaThumbnail(std::string(kMaxThumbnailText + 4, 'A')), std::nullopt)
      << "too long to be a preview: not decoded";

  MediaThumbnailMemo memo;
  const std::string text = base64Encode(hello);
  // The loop uses 301 different ids, more than the memo keeps, so older ones must make room.
  // "m300" is the last one added and is still there afterwards.
  for (int i = 0; i < 301; ++i) {
    memo.thumbnailFor("m" + std::to_string(i), text);
  }
  EXPECT_EQ(memo.size(), MediaThumbnailMemo::kCapacity);
  EXPECT_EQ(memo.thumbnailFor("m300", text), hello);
  // The text passed in decides, not the id alone: a remembered picture is not returned once the
  // message has no thumbnail text.
  EXPECT_EQ(memo.thumbnailFor("m300", std::nullopt), std::nullopt);
  EXPECT_EQ(memo.thumbnailFor("m300", "!!"), std::nullopt) << "a new text is decoded again";
}

}  // namespace
}  // namespace media_audio_test
}  // namespace pdv
