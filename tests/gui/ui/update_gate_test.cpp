// The update gate over the real root screen: the pages are replaced by the
// update screen exactly while the controller's state blocks the interface.
#include "pdv/shell/update_gate.h"

#include "base/crypto/file_digest.h"
#include "base/time/glib_scheduler.h"
#include "core/app/app_paths.h"
#include "core/net/soup_http_client.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "pdv/app/pdv_app.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/shell/gtk_app_exit_host.h"
#include "pdv/shell/mandatory_update_screen.h"
#include "pdv/update/store_update_controller.h"
#include "pdv/update/update_controller.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_server.h"
#include "ui/dialog/app_dialog.h"
#include "ui/theme/theme_mode.h"

namespace pdv {
namespace update_gate_test {
namespace {

class UpdateGateTest : public test::WidgetFixture {
 protected:
  // Copies the top left 1280x800 pixels of the window, which must already be shown to have a Gdk
  // window. The name includes its extension. A failed assertion leaves this helper but not the
  // calling test.
  void screenshot(const std::string& name) {
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, 1280, 800);
    ASSERT_TRUE(image);
    image->save((artifactsDir() / name).string(), "png");
  }

  UpdateController& controller() { return container_.read(updateControllerProvider.notifier()); }

  // The states are set by hand and nothing is downloaded, so the digest is not compared with a
  // file. The size is exactly 87 * 1048576 bytes, which gives the round "87 MB" on the screen. The
  // notes mix a plain line, both bullet signs, a continued bullet and a heading.
  static UpdateManifest manifest() {
    return UpdateManifest{
        .version = "3.22.0",
        .url = "https://static.corvel.com.br/corvel-pdv/linux/Corvel-PDV-3.22.0.AppImage",
        .sha256 = "ab",
        .sizeBytes = 91226112,
        .releaseNotes =
            "Novidades da versão\n- Impressão de comandas mais rápida\n"
            "- Novo painel de entregas\n  com rotas sugeridas\n\n## Correções\n"
            "* Fechamento de caixa com **sangrias** corrigido"};
  }
};

TEST_F(UpdateGateTest, TheScreenReplacesThePagesExactlyWhileTheStateBlocks) {
  PdvApp app(container_, time_);
  showInWindow(app);
  EXPECT_EQ(controller().state().phase, UpdatePhase::idle) << "started, no launch check";
  EXPECT_TRUE(app.routerView().get_mapped());

  struct Step {
    UpdatePhase phase;
    bool blocks;
  };
  // The manifest is the same in every step, so the phase alone decides. The sequence covers
  // staying free, entering the block, moving between two blocking phases, leaving it, and entering
  // and leaving once more.
  const Step steps[] = {
      {UpdatePhase::checking, false},       {UpdatePhase::held, false},
      {UpdatePhase::updateAvailable, true}, {UpdatePhase::verifying, true},
      {UpdatePhase::upToDate, false},       {UpdatePhase::installerRunning, true},
      {UpdatePhase::idle, false},
  };
  for (const auto& step : steps) {
    controller().setState(UpdateState{.phase = step.phase, .manifest = manifest()});
    settle();
    EXPECT_EQ(app.routerView().get_mapped(), !step.blocks) << updatePhaseName(step.phase);
    // While the pages are shown their parent is the gate itself. While blocked the router view has
    // no such parent, and the cast of a null or different parent gives null.
    auto* gate = dynamic_cast<UpdateGate*>(app.routerView().get_parent());
    EXPECT_EQ(gate == nullptr, step.blocks) << "the pages are out of the tree while blocked";
  }

  // 30408704 bytes are 29 * 1048576 and the total is 87 * 1048576, so the fraction is exactly one
  // third and the label rounds it to 33%.
  controller().setState(UpdateState{.phase = UpdatePhase::downloading,
                                    .manifest = manifest(),
                                    .progress = DownloadProgress{30408704, 91226112}});
  settle();
  screenshot("update_screen_downloading.png");
  // The gate stays the child of the overlay host in both conditions, so it is found from there;
  // the router view's parent cannot lead to it while the pages are out.
  auto* gateWidget = dynamic_cast<UpdateGate*>(app.overlays().get_child());
  ASSERT_NE(gateWidget, nullptr);
  MandatoryUpdateScreen* screen = gateWidget->screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->title().get_text(), "Atualização disponível");
  EXPECT_EQ(screen->subtitle().get_text(), "Atualizando de 3.21.0 para 3.22.0  ·  87 MB.");
  ASSERT_NE(screen->progressBar(), nullptr);
  EXPECT_NEAR(screen->progressBar()->get_fraction(), 1.0 / 3, 0.001);
  EXPECT_EQ(screen->statusLabel()->get_text(), "29 MB / 87 MB  ·  33%");
  ASSERT_NE(screen->releaseNotes(), nullptr);
  // Five blocks: the opening line, two bullets, the heading and the last bullet. The indented "com
  // rotas sugeridas" belongs to the bullet above it, and the empty line adds no block.
  EXPECT_EQ(screen->releaseNotes()->view().blocks().size(), 5u);

  controller().setState(UpdateState{.phase = UpdatePhase::failed,
                                    .manifest = manifest(),
                                    .errorMessage = "APPIMAGE env var is unset",
                                    .errorKind = UpdateErrorKind::unsupportedLinuxBundle});
  settle();
  screenshot("update_screen_failed.png");
  // The screen is asked for again after the state change, so the test does not depend on the gate
  // keeping the same object from one state to the next.
  screen = gateWidget->screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->actions().size(), 3u);
  EXPECT_EQ(screen->actions()[0]->get_label(), "Baixar manualmente");
  EXPECT_EQ(screen->actions()[1]->get_label(), "Continuar usando");
  EXPECT_EQ(screen->actions()[2]->get_label(), "Tentar novamente");
  EXPECT_EQ(screen->errorTitle()->get_text(), "Atualização automática indisponível");

  // An ordinary network failure offers two actions instead of three. Without the manual download
  // in front, "Continuar usando" moves from index 1 to index 0, which is the one clicked below.
  controller().setState(UpdateState{.phase = UpdatePhase::failed,
                                    .manifest = manifest(),
                                    .errorKind = UpdateErrorKind::networkFailed});
  settle();
  EXPECT_EQ(gateWidget->screen()->actions().size(), 2u);

  // "Continuar usando" gives the pages back.
  gateWidget->screen()->actions()[0]->clicked();
  settle();
  EXPECT_EQ(controller().state().phase, UpdatePhase::idle);
  EXPECT_EQ(gateWidget->screen(), nullptr);
  EXPECT_TRUE(app.routerView().get_mapped());
}

// Counts the resume calls the gate forwards.
class RecordingStoreUpdate : public StoreUpdateController {
 public:
  // This is a plain function, not a coroutine, so the count rises at the call itself, whether or
  // not the returned task is awaited. The real controller still does its work, and its phase can
  // be checked afterwards.
  Task<void> onAppResumed() override {
    ++resumes;
    return StoreUpdateController::onAppResumed();
  }
  int resumes = 0;
};

// The override is a factory, not a ready value, so the controller comes into being at its first
// read. That lets the test use exists() to tell whether the gate has started it.
class UpdateGateStartTest : public test::WidgetFixture {
 protected:
  UpdateGateStartTest()
      : WidgetFixture({overrideWith(storeUpdateProvider,
                                    [] { return std::make_shared<RecordingStoreUpdate>(); })}) {}
};

TEST_F(UpdateGateStartTest, ControllersStartAfterTheFirstFrameAndHearTheResume) {
  PdvApp app(container_, time_);
  auto* gate = dynamic_cast<UpdateGate*>(app.overlays().get_child());
  ASSERT_NE(gate, nullptr);
  // Everything the start posted has run; the window was never shown.
  ASSERT_TRUE(test::pumpUntilIdle());
  EXPECT_FALSE(gate->started()) << "nothing drawn yet";
  // exists() asks without creating. A read here would build the controller and spoil the check
  // that the first frame does it.
  EXPECT_FALSE(container_.exists(storeUpdateProvider));

  showInWindow(app);
  EXPECT_TRUE(gate->started());
  ASSERT_TRUE(container_.exists(storeUpdateProvider)) << "created after the first frame";
  // This read comes after the exists() check for the same reason. The cast holds because the
  // fixture's override supplies this very type.
  auto& store = static_cast<RecordingStoreUpdate&>(container_.read(storeUpdateProvider.notifier()));

  auto& lifecycle = container_.read(appLifecycleStateProvider.notifier());
  // Of the five states two are resumed, one after paused and one after hidden, so two calls are
  // expected. Settling after each change lets the gate see every state in turn.
  for (AppLifecycleState state :
       {AppLifecycleState::inactive, AppLifecycleState::paused, AppLifecycleState::resumed,
        AppLifecycleState::hidden, AppLifecycleState::resumed}) {
    lifecycle.set(state);
    settle();
  }
  EXPECT_EQ(store.resumes, 2) << "only the returns to the foreground";
  EXPECT_EQ(container_.read(storeUpdateProvider).phase, StoreUpdatePhase::idle);
}

// The self-update with a contingency note held only in memory: the stand-in
// server's release, the real downloader and installer (a recording process
// starter), the desktop's question over the update screen.
class RecordingStarter final : public ProcessStarter {
 public:
  // Keeps the command line and starts nothing, so the installer can run to its end inside the test
  // process.
  void startDetached(const std::vector<std::string>& argv) override { calls.push_back(argv); }
  std::vector<std::vector<std::string>> calls;
};

constexpr const char* kManifestPath = "/corvel-pdv/linux/manifest.json";
// Used twice: as the key the image is stored under and, behind "/static", in the manifest's url.
// The two must agree or the download finds no file.
constexpr const char* kImagePath = "/corvel-pdv/linux/corvel-pdv-3.22.0.AppImage";

// Holds what the provider overrides refer to. It is a separate struct so that it can be a base
// listed before the widget fixture: its members then exist when the overrides are built and
// outlive the container that uses them.
struct UpdateWithUnsavedNoteParts {
  // The members are built before this body runs, so the temporary home is in place when AppPaths
  // is initialised, and the server can already give its address. Digest and size are computed from
  // the served image, 65536 bytes, so that the downloaded file matches its manifest.
  UpdateWithUnsavedNoteParts() {
    AppPaths::resetForTesting();
    AppPaths::init();
    server.staticFiles().put(kImagePath, image);
    const boost::json::object manifest{{"version", "3.22.0"},
                                       {"url", server.baseUrl() + "/static" + kImagePath},
                                       {"sha256", sha256OfBytes(image)},
                                       {"sizeBytes", image.size()},
                                       {"releaseNotes", "- Mais rápido"}};
    server.staticFiles().put(kManifestPath, boost::json::serialize(manifest), "application/json");
  }
  ~UpdateWithUnsavedNoteParts() { AppPaths::resetForTesting(); }

  // Called by the provider override when the controller needs its options. The lambdas hold this,
  // so the struct must outlive the controller. The network clients run on a real scheduler because
  // they talk to a live local server, which does not follow a virtual clock.
  UpdateControllerOptions options() {
    auto real = std::make_shared<GlibScheduler>();
    UpdateControllerOptions o;
    // The clock is a member, so the shared pointer gets a deleter that does nothing; an ordinary
    // one would free memory it does not own.
    o.checker = std::make_shared<UpdateChecker>(std::make_shared<SoupHttpClient>(real),
                                                server.baseUrl() + "/static",
                                                std::shared_ptr<Clock>(&notesTime, [](Clock*) {}));
    o.downloader = std::make_shared<UpdateDownloader>(std::make_shared<SoupHttpStreamClient>(real),
                                                      [this] { return updates; });
    // The installer is the real one, but its ways out of the process are replaced: APPIMAGE has a
    // fixed path, any other variable reads as unset, and the exit is counted. Since exitProcess
    // returns here, the code after it keeps running.
    o.installer = std::make_shared<UpdateInstaller>(UpdateInstallerEnvironment{
        .processStarter = starter,
        .readEnv = [](const char* name) -> std::optional<std::string> {
          return std::string(name) == "APPIMAGE" ? std::optional<std::string>("/opt/pdv.AppImage")
                                                 : std::nullopt;
        },
        .updatesFolder = [this] { return updates; },
        .processId = 4242,
        .exitProcess = [this] { ++exits; },
    });
    o.beforeInstall = []() -> Task<void> { co_return; };
    o.lastInstallFailed = [] { return true; };
    // Half the bound in place of chance, for example 50 for 100, so that repeated runs behave
    // alike.
    o.random = [](std::int64_t bound) { return bound / 2; };
    return o;
  }

  // The order of these members matters: notes needs home and notesTime, and updates needs home,
  // and members are built in the order they are declared.
  test::TempHome home;
  VirtualTime notesTime;
  std::shared_ptr<FiscalUnqueuedNotes> notes =
      test::notesWithoutTheirFolder(notesTime, home.path() / "kept_notes");
  standin::StandinServer server;
  std::string image = std::string(64 * 1024, 'A');
  std::filesystem::path updates = home.path() / "updates";
  std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();
  std::shared_ptr<GtkAppExitHost> exitHost = std::make_shared<GtkAppExitHost>(nullptr);
  int exits = 0;
};

// The parts come first in the base list, so they are built before the fixture and destroyed after
// it. Swapping the two would have the overrides copy exitHost and notes before they exist.
class UpdateWithUnsavedNoteTest : protected UpdateWithUnsavedNoteParts,
                                  public test::WidgetFixture {
 protected:
  UpdateWithUnsavedNoteTest()
      : WidgetFixture({
            overrideWithValue(appExitHostProvider, std::shared_ptr<AppExitHost>(exitHost)),
            overrideWithValue(fiscalUnqueuedNotesProvider, notes),
            overrideWith(updateControllerOptionsProvider, [this](Ref&) { return options(); }),
        }) {
    // The notes cannot write to their folder, so the kept note stays in memory, which is the
    // condition the update has to warn about.
    notes->keep(test::refusedContingencyNote(100));
  }

  UpdateController& controller() { return container_.read(updateControllerProvider.notifier()); }

  // The question, once it stands over the update screen.
  AppDialog* question(PdvApp& app) {
    EXPECT_TRUE(test::pumpUntil([&] {
      settle();
      return dynamic_cast<AppDialog*>(app.overlays().topmost()) != nullptr;
    }));
    settle();
    return dynamic_cast<AppDialog*>(app.overlays().topmost());
  }

  // Clicks the middle of the named button. A missing button ends this helper alone, and the test
  // goes on to its next check.
  void press(Gtk::Widget& dialog, const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(test::findNamed(dialog, name));
    ASSERT_NE(button, nullptr) << name;
    pointAt(*button, button->get_allocated_width() / 2, button->get_allocated_height() / 2, true);
  }
};

// The installer ends the process, and the note with it: the update warns
// over its own screen, as the window's close does, and waits for the
// operator. "Cancelar" gives the pages back without installing; "Atualizar
// mesmo assim" installs. Pressed with the real pointer, in both themes.
TEST_F(UpdateWithUnsavedNoteTest, TheUpdateWarnsAndWaitsForTheOperator) {
  ASSERT_EQ(notes->onlyInMemory(), 1u);
  PdvApp app(container_, time_);
  showInWindow(app);
  // The shell hands the exit host the screen to ask over once a session is
  // bound; this fixture binds none, so the root screen is handed over here,
  // as the shell would. Without it nobody is there to ask and the update
  // quietly stays out.
  exitHost->setContext(app);
  auto* gate = dynamic_cast<UpdateGate*>(app.overlays().get_child());
  ASSERT_NE(gate, nullptr);

  // The check finishes without waiting for the operator's answer, so it can be run to completion
  // before the question is looked for.
  test::runToCompletion(controller().checkNow());
  AppDialog* dialog = question(app);
  ASSERT_NE(dialog, nullptr);
  // Download and verification are over and the installation has not begun: nothing was started and
  // the exit count is still zero.
  EXPECT_EQ(controller().state().phase, UpdatePhase::readyToInstall);
  EXPECT_NE(gate->screen(), nullptr) << "asked over the update screen";
  EXPECT_EQ(dialog->titleLabel()->get_text(), "Nota fiscal não gravada");
  std::string shown;
  collectText(*dialog, shown);
  EXPECT_NE(shown.find(fiscalNotesOnlyInMemoryText(1)), std::string::npos) << shown;
  EXPECT_NE(shown.find("A atualização fecha o aplicativo para ser instalada."), std::string::npos)
      << shown;
  // Compared with an empty list instead of a count, so a failure prints the labels concerned.
  EXPECT_EQ(test::ellipsizedLabels(*dialog), std::vector<std::string>{});
  EXPECT_EQ(test::wordsBrokenInside(*dialog), std::vector<std::string>{});
  auto* confirm = dynamic_cast<Gtk::Button*>(test::findNamed(*dialog, "confirm-ok"));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->get_label(), "Atualizar mesmo assim");
  screenshot("update_warning_unsaved_note_light");
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(starter->calls.empty());

  press(*dialog, "confirm-cancel");
  // The answer travels back through the waiting update before the phase changes, so the test waits
  // for idle instead of reading it straight after the click.
  ASSERT_TRUE(test::pumpUntil([&] {
    settle();
    return controller().state().phase == UpdatePhase::idle;
  }));
  settle();
  EXPECT_EQ(app.overlays().topmost(), nullptr);
  EXPECT_EQ(gate->screen(), nullptr);
  EXPECT_TRUE(app.routerView().get_mapped()) << "the pages are back";
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(starter->calls.empty());

  // Asked again in the smallest window, dark.
  window_->resize(test::kMinimumWindowWidth, test::kMinimumWindowHeight);
  settle();
  // A resize is a request, and GTK keeps a window as large as its content needs. Without this
  // check the fit below could pass in a window wider than the smallest.
  ASSERT_EQ(window_->get_width(), test::kMinimumWindowWidth);
  test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(ThemeMode::dark));
  // The task is kept and finished after the press. Running it to completion here would wait for an
  // answer that nobody has given yet.
  Task<void> retrying = controller().retry();
  dialog = question(app);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(test::ellipsizedLabels(*dialog), std::vector<std::string>{});
  EXPECT_EQ(test::wordsBrokenInside(*dialog), std::vector<std::string>{});
  {
    int x = 0;
    int y = 0;
    // Takes the dialog's top left corner into window coordinates. With x at 150 and a width of 500
    // the right edge is at 650, which must not exceed the window's width.
    ASSERT_TRUE(dialog->translate_coordinates(*window_, 0, 0, x, y));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + dialog->get_allocated_width(), window_->get_width()) << "the question fits";
    EXPECT_LE(y + dialog->get_allocated_height(), window_->get_height()) << "the question fits";
  }
  screenshot("update_warning_unsaved_note_dark_800x600");
  press(*dialog, "confirm-ok");
  test::runToCompletion(std::move(retrying));
  // One exit and one started process show that the earlier cancel left no second installation
  // behind. The note is still counted as unsaved: confirming neither stores nor discards it, and
  // the process here does not really end.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(starter->calls.size(), 1u);
  EXPECT_EQ(notes->onlyInMemory(), 1u);
}

}  // namespace
}  // namespace update_gate_test
}  // namespace pdv
