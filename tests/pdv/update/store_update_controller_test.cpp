// The store-update controller on this desktop build: bound by the
// application, idle for good, its look-up client and hold released with its
// provider; unbound it names what is missing.
#include "pdv/update/store_update_controller.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/exceptions/state_error.h"
#include "core/providers/time_providers.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace store_update_controller_test {
namespace {

TEST(StoreUpdateControllerTest, UnboundReadNamesTheMissingBinding) {
  ProviderContainer container;
  try {
    (void)container.read(storeUpdateProvider);
    FAIL() << "read without a binding";
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "storeUpdateProvider must be overridden with the app package");
  }
}

TEST(StoreUpdateControllerTest, StaysIdleAndReleasesItsPartsWithItsProvider) {
  VirtualTime time;
  auto scheduler = std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time);
  auto clock = std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, &time);
  ProviderContainer container({
      overrideWithValue(schedulerProvider, scheduler),
      overrideWithValue(clockProvider, clock),
      overrideWith(storeUpdateProvider, [] { return std::make_shared<StoreUpdateController>(); }),
  });
  std::vector<StoreUpdate> seen;
  auto listening = container.listen(
      storeUpdateProvider, [&seen](const StoreUpdate& state) { seen.push_back(state); }, true);

  auto& controller = container.read(storeUpdateProvider.notifier());
  EXPECT_EQ(container.read(storeUpdateProvider).phase, StoreUpdatePhase::idle);
  EXPECT_EQ(controller.pollInterval(), std::chrono::minutes(30));
  ASSERT_NE(controller.lookup(), nullptr);
  EXPECT_TRUE(controller.lookup()->isOpen());
  EXPECT_NE(controller.hold(), nullptr);

  // Resuming does nothing and finishes at once; no timer was started.
  Task<void> resumed = controller.onAppResumed();
  EXPECT_TRUE(resumed.isReady());
  time.advance(std::chrono::hours(2));
  test::pumpPending();
  ASSERT_EQ(seen.size(), 1u) << "the state never changes";

  container.invalidate(storeUpdateProvider);
  EXPECT_EQ(controller.lookup(), nullptr) << "the client goes with the provider";
  EXPECT_EQ(controller.hold(), nullptr);
}

}  // namespace
}  // namespace store_update_controller_test
}  // namespace pdv
