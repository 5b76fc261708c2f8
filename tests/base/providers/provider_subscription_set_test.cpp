/*
 * Tests a set that subscribes to providers as they are watched and answers their changes with one
 * callback from the main loop. A redraw reads values through watch, later changes mark the set as
 * pending, and the next pump runs the callback once. The callback does not run inside setState, so
 * the tests pump before they expect it.
 */
#include "base/providers/provider_subscription_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/providers/notifier_provider.h"
#include "base/providers/provider.h"
#include "base/providers/provider_container.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace provider_subscription_set_test {
namespace {

class LevelNotifier : public Notifier<int> {
 public:
  int build(Ref&) override { return 0; }
};

const NotifierProvider<LevelNotifier> levelProvider{"levelProvider"};
const NotifierProvider<LevelNotifier> otherLevelProvider{"otherLevelProvider"};
const Provider<std::string> levelTextProvider{
    "levelTextProvider",
    [](Ref& ref) { return "nível " + std::to_string(ref.watch(levelProvider)); }};

TEST(ProviderSubscriptionSetTest, ManyChangesRedrawOncePerMainLoopIteration) {
  ProviderContainer container;
  int redraws = 0;
  std::string shown;
  // The callback only counts, so the test calls redraw itself to fetch the new values.
  ProviderSubscriptionSet scope(container, [&] { ++redraws; });
  auto redraw = [&] {
    shown =
        scope.watch(levelTextProvider) + " / " + std::to_string(scope.watch(otherLevelProvider));
  };
  redraw();
  EXPECT_EQ(shown, "nível 0 / 0");
  EXPECT_EQ(scope.size(), 2u);

  test::pumpPending();
  // Watching for the first time is not a change, so nothing was scheduled.
  EXPECT_EQ(redraws, 0);

  auto& level = container.read(levelProvider.notifier());
  level.setState(1);
  level.setState(2);
  container.read(otherLevelProvider.notifier()).setState(5);
  EXPECT_TRUE(scope.changePending());
  EXPECT_EQ(redraws, 0);
  test::pumpPending();
  // Three setState calls on two providers came before the pump and were merged into one call.
  EXPECT_EQ(redraws, 1);
  redraw();
  EXPECT_EQ(shown, "nível 2 / 5");

  level.setState(2);  // no change
  test::pumpPending();
  EXPECT_EQ(redraws, 1);
}

TEST(ProviderSubscriptionSetTest, DestroyingTheSetCancelsThePendingCall) {
  ProviderContainer container;
  int redraws = 0;
  {
    ProviderSubscriptionSet scope(container, [&] { ++redraws; });
    (void)scope.watch(levelProvider);
    // Schedules a call just before the set is destroyed. The callback must not run afterwards,
    // even though the loop is pumped later.
    container.read(levelProvider.notifier()).setState(3);
  }
  test::pumpPending();
  EXPECT_EQ(redraws, 0);
}

TEST(ProviderSubscriptionSetTest, TheCallbackMayDestroyTheSet) {
  ProviderContainer container;
  auto scope = std::make_unique<ProviderSubscriptionSet>(container, [] {});
  bool called = false;
  scope = std::make_unique<ProviderSubscriptionSet>(container, [&] {
    called = true;
    // Destroys the set from inside its own callback, so the set must not touch its members once
    // the callback returns.
    scope.reset();
  });
  (void)scope->watch(levelProvider);
  container.read(levelProvider.notifier()).setState(1);
  test::pumpPending();
  EXPECT_TRUE(called);
  EXPECT_EQ(scope, nullptr);
}

}  // namespace
}  // namespace provider_subscription_set_test
}  // namespace pdv
