#pragma once
// The inbox's audio player on a GStreamer playbin of its own, so a voice
// message and the alert sounds never take each other's place.

#include "pdv/inbox/media_audio.h"

typedef struct _GstElement GstElement;

namespace pdv {

class GstMediaAudioPlayer final : public MediaAudioPlayer {
 public:
  GstMediaAudioPlayer();
  ~GstMediaAudioPlayer() override;
  GstMediaAudioPlayer(const GstMediaAudioPlayer&) = delete;
  GstMediaAudioPlayer& operator=(const GstMediaAudioPlayer&) = delete;

  void open(const std::filesystem::path& path) override;
  void play() override;
  void pause() override;
  void stop() override;
  void setPlayingListener(std::function<void(bool)> listener) override;
  void dispose() override;

  // Called from the bus watch.
  void onEnd();
  void onError(const std::string& message);

 private:
  void publish(bool playing);

  GstElement* playbin_ = nullptr;
  unsigned busWatch_ = 0;
  bool completed_ = false;
  bool playing_ = false;
  std::function<void(bool)> listener_;
};

MediaAudioPlayerFactory gstMediaAudioPlayerFactory();

}  // namespace pdv
