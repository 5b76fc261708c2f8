/*
 * Drives the sync progress screen with hand-built session states and checks its labels, progress
 * bar, mascot stages and completion callback. The tests build a screen through the fixture, push
 * new states with update(), then move time on with advance() or settle() before checking again.
 * The callback adds to one counter in the fixture, which shows both that completion was reported
 * and how often.
 */
#include "pdv/pages/sync/sync_progress_screen.h"

#include "tests/gui/support/gate_fixture.h"

namespace pdv {
namespace sync_progress_screen_test {
namespace {

using Stage = SyncMascotAnimation::Stage;
using std::chrono::milliseconds;

// Pass std::nullopt as current for a pull that has not named a resource yet.
SyncSessionState pulling(int completed, int total, std::optional<ResourceType> current) {
  SyncSessionState state;
  state.phase = SyncSessionPhase::pulling;
  state.completedResources = completed;
  state.totalResources = total;
  state.currentResource = current;
  return state;
}

SyncSessionState complete() {
  SyncSessionState state;
  state.phase = SyncSessionPhase::complete;
  state.completedResources = 25;
  state.totalResources = 25;
  return state;
}

class SyncProgressScreenTest : public test::GateFixture {
 protected:
  // The callback captures the fixture, so a screen must not outlive it; the tests hold each screen
  // in a local unique_ptr.
  std::unique_ptr<SyncProgressScreen> makeScreen(const SyncSessionState& state,
                                                 SyncConnectionState connection) {
    return std::make_unique<SyncProgressScreen>(container_, time_, state, connection,
                                                [this] { ++completions_; });
  }
  // Shared by every screen made in one test, so expected values accumulate across screens.
  int completions_ = 0;
};

TEST_F(SyncProgressScreenTest, ShowsTheResourceBeingPulledAndTheCount) {
  auto screen = makeScreen(pulling(3, 25, ResourceType::products), SyncConnectionState::syncing);
  showInWindow(*screen);
  EXPECT_EQ(screen->statusLabel().get_text(), "Sincronizando produtos...");
  EXPECT_TRUE(screen->countLabel().get_visible());
  EXPECT_EQ(screen->countLabel().get_text(), "3 de 25 recursos");
  EXPECT_TRUE(screen->progressBar().get_visible());
  // 3 of 25 is 0.12; the tolerance absorbs floating-point rounding.
  EXPECT_NEAR(screen->progressBar().get_fraction(), 0.12, 1e-9);
  EXPECT_FALSE(screen->errorLabel().get_visible());
  const auto file = screenshot("sync_progress");
  EXPECT_TRUE(std::filesystem::exists(file));

  // Progress of 4 of 25 and a current resource stay set, so the bar and count must hide because of
  // the phase, not for lack of data.
  SyncSessionState failed = pulling(4, 25, ResourceType::orders);
  failed.phase = SyncSessionPhase::failed;
  failed.error = "Servidor indisponível";
  screen->update(failed, SyncConnectionState::syncing);
  settle();
  EXPECT_EQ(screen->statusLabel().get_text(), "Erro na sincronização");
  // is_visible() also takes the parents into account, while get_visible() reads only the widget's
  // own flag.
  EXPECT_FALSE(screen->progressBar().is_visible()) << "no bar when failed";
  EXPECT_FALSE(screen->countLabel().get_visible());
  EXPECT_EQ(screen->errorLabel().get_text(), "Servidor indisponível");
  screenshot("sync_progress_failed");
}

TEST_F(SyncProgressScreenTest, ReadyWhileStillPlaysIntroAndCelebrationThenCompletesOnce) {
  // Stays in scope for the whole test, so both sync rounds run animated.
  test::AnimationsOn animations;
  auto screen = makeScreen(SyncSessionState{}, SyncConnectionState::connecting);
  showInWindow(*screen);
  auto& mascot = screen->mascot();
  EXPECT_EQ(mascot.stage(), Stage::still);

  screen->update(complete(), SyncConnectionState::realtime);
  EXPECT_EQ(mascot.stage(), Stage::intro);
  EXPECT_EQ(mascot.view().animation(), VexiAnimation::syncIntro);
  advance(milliseconds(1250));
  EXPECT_EQ(mascot.stage(), Stage::done) << "ready at the loop's start: the celebration follows";
  EXPECT_EQ(mascot.view().animation(), VexiAnimation::syncDone);
  // Entering the done stage is not completion: the callback waits until the celebration has
  // played, another 1250 ms.
  EXPECT_EQ(completions_, 0);
  screenshot("sync_progress_celebration");
  advance(milliseconds(1250));
  EXPECT_EQ(completions_, 1);
  EXPECT_EQ(screen->statusLabel().get_text(), "Sincronização completa!");
  advance(milliseconds(2000));
  EXPECT_EQ(completions_, 1) << "once per readiness";

  // A new full sync: back to still, and the next readiness celebrates again.
  screen->update(pulling(0, 25, std::nullopt), SyncConnectionState::syncing);
  EXPECT_EQ(mascot.stage(), Stage::intro) << "working again: the intro replays";
  advance(milliseconds(1250));
  EXPECT_EQ(mascot.stage(), Stage::meditating);
  EXPECT_EQ(mascot.view().animation(), VexiAnimation::syncing);
  screen->update(complete(), SyncConnectionState::realtime);
  advance(milliseconds(1000));
  EXPECT_EQ(mascot.stage(), Stage::meditating) << "the half-loop ends first";
  // 2100 ms after readiness in total: the wait for the half-loop is over and the celebration has
  // begun.
  advance(milliseconds(1100));
  EXPECT_EQ(mascot.stage(), Stage::done);
  advance(milliseconds(1250));
  EXPECT_EQ(completions_, 2);
}

TEST_F(SyncProgressScreenTest, ReducedMotionOrFailureCompletesOneFrameLater) {
  // The test environment disables animations: the reduced-motion path.
  auto screen = makeScreen(pulling(1, 25, ResourceType::tenants), SyncConnectionState::syncing);
  showInWindow(*screen);
  EXPECT_EQ(screen->mascot().view().animation(), VexiAnimation::syncing);
  EXPECT_EQ(screen->mascot().view().progress(), 0.0) << "a still picture";
  screen->update(complete(), SyncConnectionState::realtime);
  EXPECT_EQ(completions_, 0) << "reported after the frame, not inside the update";
  EXPECT_EQ(screen->mascot().view().animation(), VexiAnimation::syncDone);
  EXPECT_EQ(screen->mascot().view().progress(), 1.0);
  settle();
  EXPECT_EQ(completions_, 1);

  // Switched on only now, so the first screen ran with reduced motion and the second shows that
  // failure skips the animations even when they are enabled.
  test::AnimationsOn animations;
  // Only the phase differs from a finished sync; the counts stay at 25 of 25.
  SyncSessionState failed = complete();
  failed.phase = SyncSessionPhase::failed;
  auto second = makeScreen(SyncSessionState{}, SyncConnectionState::connecting);
  second->update(failed, SyncConnectionState::realtime);
  EXPECT_EQ(second->mascot().stage(), Stage::still);
  settle();
  // One completion came from the first screen, so 2 means the second reported exactly once.
  EXPECT_EQ(completions_, 2) << "a failed phase while realtime completes too";
}

}  // namespace
}  // namespace sync_progress_screen_test
}  // namespace pdv
