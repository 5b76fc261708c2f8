/*
 * Plays one audio file at a time on a GStreamer playbin and tells a listener when playback starts
 * or ends. Callers open a file, which leaves it paused, then play, pause or stop it. End of stream
 * and errors come back through a watch on the pipeline's bus and join the direct calls in publish,
 * which passes on changes only. Without a playbin, opening and playing throw, while pausing and
 * stopping just leave the state at not playing.
 */
#include "pdv/widgets/inbox/gst_media_audio_player.h"

#include <gst/gst.h>

#include <stdexcept>

#include "core/logging/logger.h"

namespace pdv {

namespace {

gboolean onInboxAudioBus(GstBus*, GstMessage* message, gpointer data) {
  auto* player = static_cast<GstMediaAudioPlayer*>(data);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      player->onEnd();
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      player->onError(error != nullptr && error->message != nullptr ? error->message : "?");
      // The parsed error belongs to this function, so it is freed once its text has been handed
      // on.
      g_clear_error(&error);
      break;
    }
    default:
      break;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

GstMediaAudioPlayer::GstMediaAudioPlayer() {
  if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr)) {
    return;
  }
  playbin_ = gst_element_factory_make("playbin", nullptr);
  if (playbin_ == nullptr) {
    return;
  }
  // The factory returns a floating reference; sinking it makes this object the owner, matched by
  // the unref in dispose.
  gst_object_ref_sink(playbin_);
  // PDV_AUDIO_SINK names another sink ("fakesink" where there is no sound
  // device, as in the tests), as for the alert sounds.
  if (const char* sinkName = g_getenv("PDV_AUDIO_SINK"); sinkName != nullptr && *sinkName) {
    if (GstElement* sink = gst_element_factory_make(sinkName, nullptr)) {
      g_object_set(playbin_, "audio-sink", sink, nullptr);
    }
  }
  GstBus* bus = gst_element_get_bus(playbin_);
  busWatch_ = gst_bus_add_watch(bus, &onInboxAudioBus, this);
  // The watch keeps the bus by itself, so only the reference taken here is given back.
  gst_object_unref(bus);
}

GstMediaAudioPlayer::~GstMediaAudioPlayer() {
  dispose();
}

void GstMediaAudioPlayer::open(const std::filesystem::path& path) {
  if (playbin_ == nullptr) {
    throw std::runtime_error("GStreamer playbin is not available");
  }
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (uri == nullptr) {
    const std::string message = error != nullptr ? error->message : "bad path";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  // A playbin takes a new address only when it is not running, so the previous file is shut down
  // first.
  gst_element_set_state(playbin_, GST_STATE_NULL);
  g_object_set(playbin_, "uri", uri, nullptr);
  g_free(uri);
  completed_ = false;
  gst_element_set_state(playbin_, GST_STATE_PAUSED);
}

void GstMediaAudioPlayer::play() {
  if (playbin_ == nullptr) {
    throw std::runtime_error("GStreamer playbin is not available");
  }
  if (completed_) {
    // Ran to its end: from the start again.
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
    completed_ = false;
  }
  // Only an immediate refusal shows here; a failure during the asynchronous change arrives later
  // through onError.
  if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    createLogger("InboxMediaAudio")->warn("Inbox audio playback failed: state change refused");
    publish(false);
    return;
  }
  publish(true);
}

void GstMediaAudioPlayer::pause() {
  if (playbin_ != nullptr) {
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
  }
  publish(false);
}

void GstMediaAudioPlayer::stop() {
  if (playbin_ != nullptr) {
    // READY drops the position but keeps the address, so the next play starts at the beginning and
    // needs no seek.
    gst_element_set_state(playbin_, GST_STATE_READY);
  }
  completed_ = false;
  publish(false);
}

void GstMediaAudioPlayer::setPlayingListener(std::function<void(bool)> listener) {
  listener_ = std::move(listener);
}

// Can run more than once, as the destructor calls it again. The watch holds a raw pointer to this
// object and must go before it does.
void GstMediaAudioPlayer::dispose() {
  listener_ = nullptr;
  if (busWatch_ != 0) {
    g_source_remove(busWatch_);
    busWatch_ = 0;
  }
  if (playbin_ != nullptr) {
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gst_object_unref(playbin_);
    playbin_ = nullptr;
  }
}

void GstMediaAudioPlayer::onEnd() {
  completed_ = true;
  publish(false);
}

void GstMediaAudioPlayer::onError(const std::string& message) {
  createLogger("InboxMediaAudio")->warn("Inbox audio playback failed: {}", message);
  if (playbin_ != nullptr) {
    gst_element_set_state(playbin_, GST_STATE_NULL);
  }
  publish(false);
}

void GstMediaAudioPlayer::publish(bool playing) {
  if (playing == playing_) {
    return;
  }
  playing_ = playing;
  if (listener_) {
    // The copy keeps the callable alive if the listener replaces itself or disposes the player
    // during the call.
    auto listener = listener_;
    listener(playing);
  }
}

MediaAudioPlayerFactory gstMediaAudioPlayerFactory() {
  return [] { return std::make_shared<GstMediaAudioPlayer>(); };
}

}  // namespace pdv
