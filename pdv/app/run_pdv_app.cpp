#include "pdv/app/run_pdv_app.h"

#include <cstdlib>

#include "base/async/background.h"
#include "base/time/glib_scheduler.h"
#include "base/time/system_clock.h"
#include "core/app/app_platform.h"
#include "core/app/performance_config_service.h"
#include "core/app/trust_store_service.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "pdv/app/channel_alert_audio_player.h"
#include "pdv/app/desktop_window_setup.h"
#include "pdv/app/pdv_app.h"
#include "pdv/app/pdv_router.h"
#include "pdv/app/toast_port_binding.h"
#include "pdv/bindings/pdv_app_overrides.h"
#include "pdv/exit/close_app.h"
#include "pdv/fiscal/fiscal_certificate_cache.h"
#include "pdv/inbox/media_audio.h"
#include "pdv/inbox/media_download.h"
#include "pdv/location/via_cep_service.h"
#include "pdv/pages/board/board_drawer_bindings.h"
#include "pdv/shell/gtk_app_exit_host.h"
#include "pdv/update/store_update_controller.h"
#include "pdv/widgets/dialogs/fiscal_pending_dialog.h"
#include "pdv/widgets/dialogs/overlay_dialog_port.h"
#include "pdv/widgets/inbox/gst_media_audio_player.h"
#include "pdv/widgets/inbox/media_images.h"
#include "ui/app/startup_mark.h"
#include "ui/app/ui_providers.h"
#include "ui/assets/asset_directory.h"
#include "ui/channels/channel_secret_store.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

// Everything the running application owns, freed with the view.
class PdvApplication {
 public:
  GlibScheduler scheduler;
  SystemClock clock;
  std::shared_ptr<PerformanceConfigService> performance =
      std::make_shared<PerformanceConfigService>();
  std::unique_ptr<ProviderContainer> container;
  std::unique_ptr<PdvApp> root;

  ~PdvApplication() {
    root.reset();
    container.reset();
  }
};

AppConfig appConfigFromEnvironment() {
  const char* api = std::getenv("PDV_API_BASE_URL");
  if (api == nullptr || *api == '\0') {
    return AppConfig::instance();
  }
  const char* panel = std::getenv("PDV_WEB_PANEL_URL");
  return AppConfig::withServer(api, panel != nullptr && *panel != '\0' ? panel : api);
}

namespace {

// The CA bundle is decoded on a worker once the first frame is on screen, so
// the first frame does not wait for it (an idle would wait as long as the
// sign-in mascot plays). Not from the off-screen frame the launcher draws
// before it shows the window: decoding then (about 25 ms of a core) took a
// core from the UI thread and the display server while they drew the first
// frame on screen. A connection cannot come before it: every request and
// socket installs a pending bundle first, and waits for one being installed
// (TrustStoreService::installPending()).
void decodeTrustStoreAfterPaint(GdkFrameClock* clock, gpointer) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&decodeTrustStoreAfterPaint),
                                       nullptr);
  runInBackground(&TrustStoreService::installPending).detach();
}

void installTrustStoreOnceDrawn(Gtk::Container& view) {
  auto drawn = std::make_shared<sigc::connection>();
  *drawn = view.signal_draw().connect(
      [drawn, &view](const Cairo::RefPtr<Cairo::Context>&) {
        if (!view.get_mapped()) {
          return false;
        }
        drawn->disconnect();
        if (GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(view.gobj()))) {
          g_signal_connect(clock, "after-paint", G_CALLBACK(&decodeTrustStoreAfterPaint), nullptr);
        } else {
          runInBackground(&TrustStoreService::installPending).detach();
        }
        return false;
      },
      true);
}

// The first screen's window controls are symbolic icons of 18 pixels,
// between the theme's fixed sizes, so GTK draws them from the theme's SVG
// files, and the first of them loads the SVG image loader and its libraries
// (about 8 ms of the first frame). Loaded on a worker while the root screen
// is built, the first frame finds the loader in place.
void loadSvgImageLoader() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
  if (loader == nullptr) {
    return;
  }
  static constexpr char kPixel[] = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>";
  gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kPixel), sizeof kPixel - 1,
                          nullptr);
  gdk_pixbuf_loader_close(loader, nullptr);
  g_object_unref(loader);
}

}  // namespace

Task<void> runPdvApp(PdvAppHost host) {
  runInBackground(&loadSvgImageLoader).detach();
  // 1. The toolkit's C++ binding over the launcher's GTK.
  Gtk::Main::init_gtkmm_internals();
  // What assistive technology reads of the toolkit's widgets, before any exists.
  installAccessibilityPolicies();
  auto app = new PdvApplication();
  host.view->set_data("pdv-application", app,
                      [](void* data) { delete static_cast<PdvApplication*>(data); });

  // 2. Text only in the delivered Inter files.
  useBundledFonts();

  // 3. Platform; performance.conf is settled before any screen exists.
  auto performance = app->performance;
  auto onDataDir = [performance](const std::filesystem::path& dir) {
    performance->ensureConfigExists(dir);
    performance->load(dir);
  };
  AppPlatformSteps steps = AppPlatformSteps::defaults(app->scheduler, app->clock);
  AppPlatform platform = co_await initAppPlatform(onDataDir, std::move(steps));

  // 4. The window, still hidden.
  auto windowManager = std::make_shared<WindowManager>(host.channels);
  co_await DesktopWindowSetup::setup(windowManager, DesktopWindowSetup::workAreaOf(*host.view));

  // 5. Overrides, in order.
  std::vector<Override> overrides;
  overrides.push_back(overrideWithValue(appConfigProvider, appConfigFromEnvironment()));
  // The postal-code service is public; a machine without it (the demo, its
  // stand-in server) names another of the same form.
  if (const char* cep = std::getenv("PDV_VIACEP_BASE_URL"); cep != nullptr && *cep != '\0') {
    overrides.push_back(overrideWithValue(viaCepBaseUrlProvider, std::string(cep)));
  }
  overrides.push_back(overrideWithValue(logEntryRepositoryProvider, platform.logs));
  ProviderContainer* containerSlot = nullptr;
  ProviderContainer** slot = &containerSlot;
  overrides.push_back(
      overrideWith(appRouterProvider, [slot](Ref&) { return buildPdvRouter(**slot); }));
  overrides.push_back(
      overrideWith(storeUpdateProvider, [] { return std::make_shared<StoreUpdateController>(); }));
  for (auto& entry : pdvAppOverrides()) {
    overrides.push_back(std::move(entry));
  }
  overrides.push_back(toastPortOverride());
  // The workflow's prompts (print after saving, confirmations, PIN) show
  // over the screen that asked.
  overrides.push_back(overlayDialogPortOverride());
  // The chrome's fiscal indicator opens the backlog of fiscal records.
  overrides.push_back(fiscalPendingDialogLauncherOverride());
  // The editor's marketplace banners open the board's drawers.
  for (auto& drawer : boardDrawerOverrides()) {
    overrides.push_back(std::move(drawer));
  }
  // The platform's services and the channels.
  auto secretStore = std::make_shared<ChannelSecretStore>(host.channels);
  auto secrets = std::make_shared<SecureStorageService>(secretStore);
  overrides.push_back(overrideWithValue(channelRegistryProvider, host.channels));
  overrides.push_back(
      overrideWith(alertAudioPlayerFactoryProvider, [channels = host.channels](Ref& ref) {
        return channelAlertAudioPlayerFactory(channels, ref.watch(assetDirectoryProvider));
      }));
  // The inbox's voice messages and decoded photos.
  overrides.push_back(
      overrideWithValue(mediaAudioPlayerFactoryProvider, gstMediaAudioPlayerFactory()));
  overrides.push_back(
      overrideWithValue(inboxMediaImageEvictorProvider, MediaImageEvictor(&evictInboxMediaImage)));
  overrides.push_back(overrideWithValue(windowManagerProvider, windowManager));
  overrides.push_back(overrideWithValue(
      appExitHostProvider,
      std::shared_ptr<AppExitHost>(std::make_shared<GtkAppExitHost>(windowManager))));
  overrides.push_back(overrideWithValue(preferencesStoreProvider, platform.preferences));
  overrides.push_back(overrideWithValue(
      preferencesServiceProvider, std::make_shared<PreferencesService>(platform.preferences)));
  overrides.push_back(overrideWithValue(secureStorageServiceProvider, secrets));
  // The contingency certificate lives in the same store, and only there.
  overrides.push_back(
      overrideWithValue(fiscalSecretStoreProvider, std::shared_ptr<SecretStore>(secretStore)));
  overrides.push_back(overrideWithValue(performanceConfigServiceProvider, performance));
  overrides.push_back(
      overrideWithValue(uiSchedulerProvider, static_cast<Scheduler*>(&app->scheduler)));
  for (auto& entry : host.overrides) {
    overrides.push_back(std::move(entry));
  }

  // 6. One container, the root screen as its only child.
  app->container = std::make_unique<ProviderContainer>(std::move(overrides));
  containerSlot = app->container.get();
  app->root = std::make_unique<PdvApp>(*app->container, app->scheduler);
  host.view->add(*app->root);
  app->root->show();
  createLogger("PdvApp")->info("Root screen in place");
  // The root leaves no start-up step for after its first frame: the first
  // frame on screen is the complete first screen.
  markStartupCompleteAfterNextDraw(GTK_WIDGET(app->root->gobj()));
  if (host.firstFrame) {
    host.firstFrame();
  }
  installTrustStoreOnceDrawn(*host.view);
}

}  // namespace pdv
