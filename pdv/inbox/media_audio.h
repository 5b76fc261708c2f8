#pragma once
// The one audio player of the inbox: every voice message bubble plays
// through it, so starting one stops the other.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/providers/providers.h"

namespace pdv {

struct MediaAudioState {
  // The media id of the audio loaded in the player.
  std::optional<std::string> id;
  bool playing = false;

  friend bool operator==(const MediaAudioState&, const MediaAudioState&) = default;
};

// A player of local audio files. The calls throw when the platform refuses.
class MediaAudioPlayer {
 public:
  virtual ~MediaAudioPlayer() = default;
  virtual void open(const std::filesystem::path& path) = 0;
  // From the start again when the audio had run to its end.
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Whether sound is playing now; called on every change only.
  virtual void setPlayingListener(std::function<void(bool)> listener) = 0;
  virtual void dispose() = 0;
};

using MediaAudioPlayerFactory = std::function<std::shared_ptr<MediaAudioPlayer>()>;

class MediaAudioController : public Notifier<MediaAudioState> {
 public:
  MediaAudioState build(Ref& ref) override;

  // Plays or pauses `id` when it is loaded; otherwise loads `file` (when
  // given) in place of whatever played and plays it.
  void toggle(const std::string& id, const std::optional<std::filesystem::path>& file);
  // Stops and unloads `id` when it is the loaded one.
  void stopIf(const std::string& id);
  bool isCurrent(const std::string& id) const { return state().id == id; }
  // Right after the current event, stopIf(id) unless `stillShown()` says
  // another holder keeps it on screen: a bubble rebuilt in the same frame
  // keeps its voice message playing.
  void stopWhenGone(const std::string& id, std::function<bool()> stillShown);

 private:
  void ensurePlayer();

  MediaAudioPlayerFactory factory_;
  std::shared_ptr<MediaAudioPlayer> player_;
  bool disposed_ = false;
};

// No player by default: the application binds its platform player.
extern const Provider<MediaAudioPlayerFactory> mediaAudioPlayerFactoryProvider;
extern const NotifierProvider<MediaAudioController> mediaAudioProvider;

}  // namespace pdv
