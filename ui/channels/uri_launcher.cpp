/*
 * Sends link and audio requests over their plug-in channels and checks the type of what comes
 * back. Both classes hold only the shared registry; playback state is not kept here but arrives
 * through onState().
 */
#include "ui/channels/uri_launcher.h"

namespace pdv {

Task<bool> UriLauncher::launch(std::string url) {
  boost::json::object args{{"url", url}};
  boost::json::value answer = co_await channels_->invoke("url_launcher", "launch", std::move(args));
  // Only a JSON true counts as success: null, a number or a string gives false, while an error
  // reply throws ChannelError.
  co_return answer.is_bool() && answer.as_bool();
}

Task<bool> UriLauncher::canLaunch(std::string url) {
  boost::json::object args{{"url", url}};
  boost::json::value answer =
      co_await channels_->invoke("url_launcher", "canLaunch", std::move(args));
  co_return answer.is_bool() && answer.as_bool();
}

Task<void> AudioPlayer::setSource(std::string path) {
  boost::json::object args{{"path", path}};
  co_await channels_->invoke("audio_player", "setSource", std::move(args));
}

Task<void> AudioPlayer::play() {
  co_await channels_->invoke("audio_player", "play");
}
Task<void> AudioPlayer::stop() {
  co_await channels_->invoke("audio_player", "stop");
}

Task<void> AudioPlayer::seek(std::int64_t positionMs) {
  boost::json::object args{{"positionMs", positionMs}};
  co_await channels_->invoke("audio_player", "seek", std::move(args));
}

Subscription AudioPlayer::onState(std::function<void(const std::string&)> listener) {
  return channels_->subscribe(
      "audio_player", "state", [fn = std::move(listener)](const boost::json::value& payload) {
        // Payloads without a string "state" are dropped, so {"state": "paused"} calls the listener
        // and null does not.
        if (payload.is_object()) {
          if (const auto* s = payload.as_object().if_contains("state"); s && s->is_string()) {
            fn(std::string(s->as_string()));
          }
        }
      });
}

}  // namespace pdv
