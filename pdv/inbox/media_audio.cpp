/*
 * Drives one lazily created audio player and mirrors it in a state of loaded id and playing flag.
 * A press goes through toggle, which creates the player if needed and then pauses, resumes or
 * switches audio; the playing flag comes back through the player's listener. Disposal detaches
 * that listener before it releases the player.
 */
#include "pdv/inbox/media_audio.h"

#include <stdexcept>

#include "base/async/main_context.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> mediaAudioLog() {
  return createLogger("InboxMediaAudio");
}

}  // namespace

MediaAudioState MediaAudioController::build(Ref& ref) {
  factory_ = ref.watch(mediaAudioPlayerFactoryProvider);
  ref.onDispose([this] {
    disposed_ = true;
    if (auto player = std::move(player_)) {
      player->setPlayingListener({});
      player->dispose();
    }
  });
  return {};
}

void MediaAudioController::ensurePlayer() {
  if (player_) {
    return;
  }
  if (!factory_) {
    throw std::runtime_error("no audio player on this system");
  }
  player_ = factory_();
  AliveToken::Guard alive = aliveGuard();
  player_->setPlayingListener([this, alive](bool playing) {
    // A report that arrives after the controller is gone or after its audio was unloaded is
    // dropped.
    if (!alive.alive() || !state().id) {
      return;
    }
    setState(MediaAudioState{state().id, playing});
  });
}

void MediaAudioController::toggle(const std::string& id,
                                  const std::optional<std::filesystem::path>& file) {
  if (disposed_) {
    return;
  }
  try {
    ensurePlayer();
    if (state().id == id) {
      if (state().playing) {
        player_->pause();
      } else {
        player_->play();
      }
      return;
    }
    // An id that is not loaded and has no file leaves whatever is playing untouched.
    if (!file) {
      return;
    }
    if (state().id) {
      player_->stop();
    }
    // The id is set before the player starts, so the listener's report lands on the new audio.
    setState(MediaAudioState{id, false});
    player_->open(*file);
    player_->play();
  } catch (const std::exception& e) {
    mediaAudioLog()->warn("Inbox audio could not play: {}", e.what());
    // Forgetting the id makes the next press open the file again.
    setState(MediaAudioState{});
  }
}

void MediaAudioController::stopIf(const std::string& id) {
  if (disposed_ || state().id != id) {
    return;
  }
  // Cleared before stopping, so the player's own report of silence finds no id and is ignored.
  setState(MediaAudioState{});
  try {
    if (player_) {
      player_->stop();
    }
  } catch (const std::exception& e) {
    mediaAudioLog()->warn("Inbox audio stop failed: {}", e.what());
  }
}

void MediaAudioController::stopWhenGone(const std::string& id, std::function<bool()> stillShown) {
  AliveToken::Guard alive = aliveGuard();
  postToMainContext([this, alive, id, stillShown = std::move(stillShown)] {
    if (alive.alive() && !stillShown()) {
      stopIf(id);
    }
  });
}

const Provider<MediaAudioPlayerFactory> mediaAudioPlayerFactoryProvider{
    "mediaAudioPlayerFactoryProvider", [](Ref&) { return MediaAudioPlayerFactory(); }};

const NotifierProvider<MediaAudioController> mediaAudioProvider{"mediaAudioProvider"};

}  // namespace pdv
