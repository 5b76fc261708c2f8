#pragma once
// The alert sounds' player over the media-playback channel of the launcher
// ("audio_player", GStreamer's playbin).

#include <filesystem>
#include <memory>

#include "pdv/alerts/alert_audio_player.h"
#include "ui/channels/uri_launcher.h"

namespace pdv {

class ChannelAlertAudioPlayer final : public AlertAudioPlayer {
 public:
  ChannelAlertAudioPlayer(std::shared_ptr<ChannelRegistry> channels,
                          std::filesystem::path assetDirectory);

  Task<void> setAsset(std::string asset) override;
  Task<void> seek(std::chrono::milliseconds position) override;
  Task<void> play() override;
  Task<void> stop() override;
  Task<void> dispose() override;
  Subscription onState(std::function<void(State)> listener,
                       std::function<void(std::exception_ptr)> onError) override;

  // The player's state for a state text of the channel.
  static State stateOf(const std::string& text);

 private:
  AudioPlayer player_;
  std::filesystem::path assetDirectory_;
};

// Binds the alert services' players to the channel.
AlertAudioPlayerFactory channelAlertAudioPlayerFactory(std::shared_ptr<ChannelRegistry> channels,
                                                       std::filesystem::path assetDirectory);

}  // namespace pdv
