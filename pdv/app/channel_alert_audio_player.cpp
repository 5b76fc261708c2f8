/*
 * Adapts a channel-based audio player to the AlertAudioPlayer interface that the alert service
 * drives. Asset names are resolved against a fixed directory before they reach the player, the
 * playback calls are forwarded, and the textual states coming back are translated into State
 * values. The factory at the end binds the registry and directory, so the service can create its
 * player without knowing either.
 */
#include "pdv/app/channel_alert_audio_player.h"

#include <stdexcept>

#include "pdv/alerts/alert_sound_catalog.h"

namespace pdv {

ChannelAlertAudioPlayer::ChannelAlertAudioPlayer(std::shared_ptr<ChannelRegistry> channels,
                                                 std::filesystem::path assetDirectory)
    : player_(std::move(channels)), assetDirectory_(std::move(assetDirectory)) {}

Task<void> ChannelAlertAudioPlayer::setAsset(std::string asset) {
  const auto file = AlertSoundCatalog::resolve(assetDirectory_, asset);
  if (!file) {
    // The error travels inside the returned task rather than being thrown here, so the caller
    // meets it at co_await like any other loading failure.
    return failed<void>(std::make_exception_ptr(
        std::invalid_argument("sound asset outside the assets folder: " + asset)));
  }
  return player_.setSource(file->string());
}

Task<void> ChannelAlertAudioPlayer::seek(std::chrono::milliseconds position) {
  return player_.seek(position.count());
}

Task<void> ChannelAlertAudioPlayer::play() {
  return player_.play();
}

Task<void> ChannelAlertAudioPlayer::stop() {
  return player_.stop();
}

Task<void> ChannelAlertAudioPlayer::dispose() {
  // Only playback is ended here; player_ itself is a member and goes away with this object.
  return player_.stop();
}

AlertAudioPlayer::State ChannelAlertAudioPlayer::stateOf(const std::string& text) {
  if (text == "playing") {
    return State{true, Processing::ready};
  }
  if (text == "paused") {
    return State{false, Processing::ready};
  }
  if (text == "completed") {
    return State{false, Processing::completed};
  }
  // Any other text counts as idle, which the alert service treats as not playing.
  return State{false, Processing::idle};
}

Subscription ChannelAlertAudioPlayer::onState(std::function<void(State)> listener,
                                              std::function<void(std::exception_ptr)>) {
  return player_.onState(
      [fn = std::move(listener)](const std::string& text) { fn(stateOf(text)); });
}

AlertAudioPlayerFactory channelAlertAudioPlayerFactory(std::shared_ptr<ChannelRegistry> channels,
                                                       std::filesystem::path assetDirectory) {
  // The captures are copied on each call, so the factory can be used repeatedly: each player is a
  // new object, and all of them share one registry.
  return [channels = std::move(channels), dir = std::move(assetDirectory)] {
    return std::make_shared<ChannelAlertAudioPlayer>(channels, dir);
  };
}

}  // namespace pdv
