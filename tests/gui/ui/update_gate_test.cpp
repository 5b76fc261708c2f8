// The update gate over the real root screen: the pages are replaced by the
// update screen exactly while the controller's state blocks the interface.
#include "pdv/shell/update_gate.h"

#include "core/providers/core_providers.h"
#include "pdv/app/pdv_app.h"
#include "pdv/shell/mandatory_update_screen.h"
#include "pdv/update/store_update_controller.h"
#include "pdv/update/update_controller.h"
#include "tests/gui/support/widget_fixture.h"

namespace pdv {
namespace update_gate_test {
namespace {

class UpdateGateTest : public test::WidgetFixture {
 protected:
  void screenshot(const std::string& name) {
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, 1280, 800);
    ASSERT_TRUE(image);
    image->save((artifactsDir() / name).string(), "png");
  }

  UpdateController& controller() { return container_.read(updateControllerProvider.notifier()); }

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
    auto* gate = dynamic_cast<UpdateGate*>(app.routerView().get_parent());
    EXPECT_EQ(gate == nullptr, step.blocks) << "the pages are out of the tree while blocked";
  }

  controller().setState(UpdateState{.phase = UpdatePhase::downloading,
                                    .manifest = manifest(),
                                    .progress = DownloadProgress{30408704, 91226112}});
  settle();
  screenshot("update_screen_downloading.png");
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
  EXPECT_EQ(screen->releaseNotes()->view().blocks().size(), 5u);

  controller().setState(UpdateState{.phase = UpdatePhase::failed,
                                    .manifest = manifest(),
                                    .errorMessage = "APPIMAGE env var is unset",
                                    .errorKind = UpdateErrorKind::unsupportedLinuxBundle});
  settle();
  screenshot("update_screen_failed.png");
  screen = gateWidget->screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->actions().size(), 3u);
  EXPECT_EQ(screen->actions()[0]->get_label(), "Baixar manualmente");
  EXPECT_EQ(screen->actions()[1]->get_label(), "Continuar usando");
  EXPECT_EQ(screen->actions()[2]->get_label(), "Tentar novamente");
  EXPECT_EQ(screen->errorTitle()->get_text(), "Atualização automática indisponível");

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
  Task<void> onAppResumed() override {
    ++resumes;
    return StoreUpdateController::onAppResumed();
  }
  int resumes = 0;
};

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
  for (int i = 0; i < 5; ++i) {
    test::pumpPending();
  }
  EXPECT_FALSE(gate->started()) << "nothing drawn yet";
  EXPECT_FALSE(container_.exists(storeUpdateProvider));

  showInWindow(app);
  EXPECT_TRUE(gate->started());
  ASSERT_TRUE(container_.exists(storeUpdateProvider)) << "created after the first frame";
  auto& store = static_cast<RecordingStoreUpdate&>(container_.read(storeUpdateProvider.notifier()));

  auto& lifecycle = container_.read(appLifecycleStateProvider.notifier());
  for (AppLifecycleState state :
       {AppLifecycleState::inactive, AppLifecycleState::paused, AppLifecycleState::resumed,
        AppLifecycleState::hidden, AppLifecycleState::resumed}) {
    lifecycle.set(state);
    settle();
  }
  EXPECT_EQ(store.resumes, 2) << "only the returns to the foreground";
  EXPECT_EQ(container_.read(storeUpdateProvider).phase, StoreUpdatePhase::idle);
}

}  // namespace
}  // namespace update_gate_test
}  // namespace pdv
