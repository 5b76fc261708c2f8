// Media playback over GStreamer's playbin: one player per plug-in, state
// changes reported as "state" events.
#include <gst/gst.h>

#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// Owns a registrar reference for late events and the playbin, which stays null until the first
// channel call. The bus watch holds a bare pointer to this struct, so it must be removed before
// the struct is freed.
struct Player {
  EngineRegistrar* registrar = nullptr;
  GstElement* playbin = nullptr;
  guint busWatch = 0;
};

void emitState(Player* player, const char* state) {
  const std::string payload = boost::json::serialize(boost::json::object{{"state", state}});
  engine_registrar_emit(player->registrar, "audio_player", "state", payload.c_str());
}

// Runs from the main loop, not on a GStreamer streaming thread, so it may change the pipeline's
// state and emit events.
gboolean onBusMessage(GstBus*, GstMessage* message, gpointer user) {
  auto* player = static_cast<Player*>(user);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      // READY rewinds but keeps the URI, so a later "play" starts the same sound from the
      // beginning.
      gst_element_set_state(player->playbin, GST_STATE_READY);
      emitState(player, "completed");
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      g_warning("Audio playback failed: %s", error ? error->message : "?");
      g_clear_error(&error);
      gst_element_set_state(player->playbin, GST_STATE_NULL);
      emitState(player, "stopped");
      break;
    }
    default:
      break;
  }
  // Any other return value would remove the watch, and later ends and errors would go unreported.
  return G_SOURCE_CONTINUE;
}

// Creates the playbin on first use. After a failure the pointer is still null, so the next call
// tries again.
bool ensurePlaybin(Player* player) {
  if (player->playbin) {
    return true;
  }
  // GStreamer starts with the first sound, not with the program: its set-up
  // (the plug-in registry and every plug-in file checked against it) is work
  // the first frame does not need.
  if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr)) {
    return false;
  }
  player->playbin = gst_element_factory_make("playbin", "pdv-audio");
  if (!player->playbin) {
    return false;
  }
  // PDV_AUDIO_SINK names another audio sink element ("fakesink" where there
  // is no sound device, as in the tests); playbin picks the desktop's
  // otherwise.
  if (const char* sinkName = g_getenv("PDV_AUDIO_SINK"); sinkName != nullptr && *sinkName) {
    if (GstElement* sink = gst_element_factory_make(sinkName, nullptr)) {
      // The playbin takes over the new sink's floating reference, so nothing is released here.
      g_object_set(player->playbin, "audio-sink", sink, nullptr);
    } else {
      g_warning("Audio sink %s is not available", sinkName);
    }
  }
  GstBus* bus = gst_element_get_bus(player->playbin);
  player->busWatch = gst_bus_add_watch(bus, onBusMessage, player);
  gst_object_unref(bus);
  return true;
}

// Each path replies exactly once. The backend is checked before the method name, so without
// GStreamer even an unknown method gets "no_backend".
void handle(const char* method, const char* args, EngineReplyFn reply, void* data, void* user) {
  auto* player = static_cast<Player*>(user);
  const auto object = tovalin::parseArgs(args);
  if (!ensurePlaybin(player)) {
    tovalin::replyError(reply, data, "no_backend", "GStreamer playbin is not available");
    return;
  }
  if (std::strcmp(method, "setSource") == 0) {
    const std::string path = tovalin::stringArg(object, "path");
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
      tovalin::replyError(reply, data, "argument_error", error ? error->message : "bad path");
      g_clear_error(&error);
      return;
    }
    // A playbin picks up a new URI only when it starts again from a stopped state, hence NULL
    // first. PAUSED then prerolls the file, so that "play" can begin promptly; loading errors
    // arrive later through the bus.
    gst_element_set_state(player->playbin, GST_STATE_NULL);
    g_object_set(player->playbin, "uri", uri, nullptr);
    g_free(uri);
    gst_element_set_state(player->playbin, GST_STATE_PAUSED);
    tovalin::replyOk(reply, data, nullptr);
  } else if (std::strcmp(method, "play") == 0) {
    gst_element_set_state(player->playbin, GST_STATE_PLAYING);
    emitState(player, "playing");
    tovalin::replyOk(reply, data, nullptr);
  } else if (std::strcmp(method, "pause") == 0) {
    gst_element_set_state(player->playbin, GST_STATE_PAUSED);
    emitState(player, "paused");
    tovalin::replyOk(reply, data, nullptr);
  } else if (std::strcmp(method, "stop") == 0) {
    // Unlike PAUSED, READY gives up the position but keeps the URI.
    gst_element_set_state(player->playbin, GST_STATE_READY);
    emitState(player, "stopped");
    tovalin::replyOk(reply, data, nullptr);
  } else if (std::strcmp(method, "seek") == 0) {
    // GStreamer counts in nanoseconds: 1500 ms becomes 1,500,000,000. KEY_UNIT lands on a nearby
    // key frame, so the position may be approximate. A refused seek is answered with false, not
    // with an error.
    const gint64 position = tovalin::intArg(object, "positionMs", 0) * GST_MSECOND;
    const gboolean ok = gst_element_seek_simple(
        player->playbin, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), position);
    tovalin::replyOk(reply, data, boost::json::value(static_cast<bool>(ok)));
  } else {
    tovalin::replyNotImplemented(reply, data, method);
  }
}

void destroyPlayer(gpointer user) {
  auto* player = static_cast<Player*>(user);
  if (player->playbin) {
    // An element must be back in the NULL state before its last reference goes, and the watch must
    // go before the player its callback uses.
    gst_element_set_state(player->playbin, GST_STATE_NULL);
    if (player->busWatch) {
      g_source_remove(player->busWatch);
    }
    gst_object_unref(player->playbin);
  }
  g_object_unref(player->registrar);
  delete player;
}

}  // namespace

// Touches no GStreamer code. The channel receives the player together with destroyPlayer, its
// clean-up function.
PLUGIN_EXPORT void audio_player_plugin_register_with_registrar(EngineRegistrar* registrar) {
  auto* player = new Player;
  player->registrar = ENGINE_REGISTRAR(g_object_ref(registrar));
  engine_registrar_set_channel(registrar, "audio_player", handle, player, destroyPlayer);
}
