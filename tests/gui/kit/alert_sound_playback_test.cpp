// One delivered alert sound played for real: the launcher's media plug-in
// (GStreamer's playbin) loaded into this process behind the engine, the
// channel-backed player of the alert services in front, and a fake audio
// sink instead of a sound device.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>

#include "pdv/alerts/alert_sound_catalog.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/app/channel_alert_audio_player.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_env.h"
#include "ui/channels/engine_abi.h"

namespace pdv {
namespace alert_sound_playback_test {
namespace {

// The few engine entry points the test needs, looked up by name.
struct Engine {
  void* (*projectNew)() = nullptr;
  void* (*viewNew)(void*) = nullptr;
  void* (*registrarFor)(void*, const char*) = nullptr;
  void (*invoke)(void*, const char*, const char*, const char*, EngineReplyFn, void*) = nullptr;
  unsigned (*subscribe)(void*, const char*, const char*, EngineEventFn, void*) = nullptr;
  void (*unsubscribe)(void*, unsigned) = nullptr;
};

// The type of the slot supplies the signature for the cast, so a declaration in Engine that
// differs from the exported function compiles without complaint. A name the library lacks leaves
// the slot null.
template <typename F>
void bind(void* library, const char* name, F& slot) {
  slot = reinterpret_cast<F>(dlsym(library, name));
}

TEST(AlertSoundPlaybackTest, TheDefaultSoundPlaysToTheEndThroughThePlugin) {
  const char* runtime = std::getenv("PDV_RUNTIME_DIR");
  const std::filesystem::path bin = runtime ? runtime : pdv::test::binaryDir() / "bin";
  const auto lib = bin / "lib";
  // RTLD_GLOBAL offers the engine's symbols to libraries loaded after it, so the engine comes
  // before the plug-in. RTLD_NOW makes an unresolved symbol fail here and not at the first call.
  void* engineLib = dlopen((lib / "libtovalin_engine.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
  void* pluginLib = dlopen((lib / "libaudio_player_plugin.so").c_str(), RTLD_NOW);
  if (engineLib == nullptr || pluginLib == nullptr) {
    GTEST_SKIP() << "launcher libraries not built: " << dlerror();
  }
  Engine engine;
  bind(engineLib, "engine_project_new", engine.projectNew);
  bind(engineLib, "engine_view_new", engine.viewNew);
  bind(engineLib, "engine_view_get_registrar_for_plugin", engine.registrarFor);
  bind(engineLib, "engine_view_invoke", engine.invoke);
  bind(engineLib, "engine_view_subscribe", engine.subscribe);
  bind(engineLib, "engine_view_unsubscribe", engine.unsubscribe);
  void (*registerPlugin)(void*) = nullptr;
  bind(pluginLib, "audio_player_plugin_register_with_registrar", registerPlugin);
  // Every looked-up pointer is checked before the first one is called, because calling a null one
  // would crash the whole test program.
  ASSERT_TRUE(engine.projectNew && engine.viewNew && engine.registrarFor && engine.invoke &&
              engine.subscribe && engine.unsubscribe && registerPlugin);

  // Set before the plug-in registers, so the choice of sink is in place whenever the plug-in comes
  // to read it.
  test::ScopedEnv sink("PDV_AUDIO_SINK", "fakesink");
  void* project = engine.projectNew();
  auto* view = static_cast<GtkWidget*>(engine.viewNew(project));
  // A new GTK widget carries a floating reference. Sinking it gives the test a reference of its
  // own, which keeps the view valid through gtk_widget_destroy until the matching unref at the
  // end.
  g_object_ref_sink(view);
  void* registrar = engine.registrarFor(view, "AudioPlayerPlugin");
  registerPlugin(registrar);

  EngineAppHost host{};
  host.abi_version = ENGINE_APP_ABI_VERSION;
  host.host = view;
  host.view = view;
  host.invoke = engine.invoke;
  host.subscribe = engine.subscribe;
  host.unsubscribe = engine.unsubscribe;
  // The registry is given the address of a local, so host has to stay declared before the registry
  // and the player that use it.
  auto channels = std::make_shared<EngineChannelRegistry>(&host);

  ChannelAlertAudioPlayer player(channels, bin / "assets");
  std::vector<AlertAudioPlayer::State> states;
  // The callback writes into states by reference; states is declared first so that it outlives the
  // subscription.
  auto watch = player.onState([&](AlertAudioPlayer::State s) { states.push_back(s); }, nullptr);

  const auto file =
      AlertSoundCatalog::resolve(bin / "assets", OrderNotificationService::kDefaultSoundAsset);
  ASSERT_TRUE(file && std::filesystem::is_regular_file(*file)) << "the sound is in bin/assets";
  // Each step is awaited before the next begins, so play cannot overtake the loading of the asset
  // or the seek.
  test::runToCompletion(player.setAsset(std::string(OrderNotificationService::kDefaultSoundAsset)));
  test::runToCompletion(player.seek(std::chrono::milliseconds(0)));
  test::runToCompletion(player.play());
  const bool completed = test::pumpUntil(
      [&] {
        return !states.empty() &&
               states.back().processing == AlertAudioPlayer::Processing::completed;
      });
  EXPECT_TRUE(completed) << "the decoder and sink ran the sound to its end";
  ASSERT_FALSE(states.empty());
  // The first state recorded must already be a playing one, so loading and seeking may not
  // announce a stopped state before it.
  EXPECT_TRUE(states.front().playing);

  // A path outside the assets never reaches the player.
  EXPECT_THROW(test::runToCompletion(player.setAsset("assets/../lib/libtovalin_engine.so")),
               std::invalid_argument);

  // The subscription is replaced before stop, ahead of the teardown of the view.
  watch = Subscription{};
  test::runToCompletion(player.stop());
  gtk_widget_destroy(view);
  g_object_unref(view);
  g_object_unref(project);
}

}  // namespace
}  // namespace alert_sound_playback_test
}  // namespace pdv
