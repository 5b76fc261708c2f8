#pragma once

#include <memory>
#include <string>

#include "ui/channels/channel_registry.h"

namespace pdv {

// Opens links and files in the desktop's handlers ("url_launcher").
class UriLauncher {
 public:
  explicit UriLauncher(std::shared_ptr<ChannelRegistry> channels)
      : channels_(std::move(channels)) {}
  Task<bool> launch(std::string url);
  Task<bool> canLaunch(std::string url);

 private:
  std::shared_ptr<ChannelRegistry> channels_;
};

// Plays the application's sound assets ("audio_player").
class AudioPlayer {
 public:
  explicit AudioPlayer(std::shared_ptr<ChannelRegistry> channels)
      : channels_(std::move(channels)) {}
  Task<void> setSource(std::string path);
  Task<void> play();
  Task<void> stop();
  Task<void> seek(std::int64_t positionMs);
  // "playing", "paused", "stopped", "completed".
  [[nodiscard]] Subscription onState(std::function<void(const std::string&)> listener);

 private:
  std::shared_ptr<ChannelRegistry> channels_;
};

}  // namespace pdv
