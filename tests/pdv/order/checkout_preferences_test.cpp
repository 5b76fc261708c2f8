/*
 * Covers two providers used at checkout: the stored choice for compact payment chips and the
 * lookup of a freight rule by id. The chips provider answers with a default at once and takes over
 * the stored value when its read finishes, so the tests look at it before and after pumpPending.
 * Containers built on the same file stand for successive runs of the program. The freight test
 * works on a fake store that can be switched to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/order/compact_payment_chips_notifier.h"
#include "pdv/order/freight_by_id_provider.h"
#include "tests/pdv/order/order_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_home.h"

namespace pdv::test {
namespace checkout_preferences_test {
namespace {

class CheckoutPreferences : public ::testing::Test {
 protected:
  // Opens the store anew on every call, so a second container knows only what the first one wrote
  // to the file.
  std::unique_ptr<ProviderContainer> start() {
    auto service = std::make_shared<PreferencesService>(PreferencesStore::open(file()));
    return std::make_unique<ProviderContainer>(
        std::vector<Override>{overrideWithValue(preferencesServiceProvider, service)});
  }
  std::filesystem::path file() const { return home_.path() / "preferences.json"; }

  TempHome home_;
};

// The stored choice arrives after the first read of the provider, so a reader has to cope with the
// value changing once.
TEST_F(CheckoutPreferences, CompactUntilTheStoredChoiceIsRead) {
  {
    auto container = start();
    EXPECT_TRUE(container->read(compactPaymentChipsProvider));
    // Nothing has been written yet, so the finished read leaves the default of true in place.
    pumpPending();
    EXPECT_TRUE(container->read(compactPaymentChipsProvider));
    runToCompletion(container->read(compactPaymentChipsProvider.notifier()).setEnabled(false));
    EXPECT_FALSE(container->read(compactPaymentChipsProvider));
  }
  auto restarted = start();
  // The file already says false, but the default is still shown until the pending read has run.
  EXPECT_TRUE(restarted->read(compactPaymentChipsProvider));
  pumpPending();
  EXPECT_FALSE(restarted->read(compactPaymentChipsProvider));
}

TEST_F(CheckoutPreferences, ADisposedNotifierIgnoresALateRead) {
  {
    auto container = start();
    runToCompletion(container->read(compactPaymentChipsProvider.notifier()).setEnabled(false));
  }
  // The read is still pending when the first notifier goes away.
  auto container = start();
  EXPECT_TRUE(container->read(compactPaymentChipsProvider));
  // Invalidating drops the notifier while its read is still under way. The next read creates a
  // second notifier, which starts again from the default.
  container->invalidate(compactPaymentChipsProvider);
  EXPECT_TRUE(container->read(compactPaymentChipsProvider));
  auto gone = start();
  EXPECT_TRUE(gone->read(compactPaymentChipsProvider));
  // Here the whole container goes away with a read pending. The pump that follows lets that late
  // read finish with no notifier left to receive it.
  gone.reset();
  pumpPending();
  // The surviving container shows the stored false, so its replacement notifier did get its own
  // read.
  EXPECT_FALSE(container->read(compactPaymentChipsProvider));
}

TEST_F(CheckoutPreferences, AFailingWriteReachesTheCallerAndPutsTheStoredChoiceBack) {
  auto container = start();
  pumpPending();
  // The file's place is taken by a directory: the atomic replace fails.
  std::filesystem::create_directory(file());
  // The task is kept so that the failure can be observed where it is awaited. Nothing was stored
  // before, so the value put back is the default true.
  auto task = container->read(compactPaymentChipsProvider.notifier()).setEnabled(false);
  EXPECT_ANY_THROW(runToCompletion(std::move(task)));
  EXPECT_TRUE(container->read(compactPaymentChipsProvider));
}

TEST(FreightById, GivesTheRuleNothingOrTheLoggedError) {
  // The test keeps its own pointer to the fake, because the failure is switched on after the
  // container has been built.
  auto store = std::make_shared<FakeOrderStore>();
  FreightModel rule;
  rule.id = "f1";
  rule.name = "Centro";
  store->freights["f1"] = rule;
  ProviderContainer container(
      {overrideWithValue(orderWorkflowStoreProvider, std::shared_ptr<OrderWorkflowStore>(store))});
  EXPECT_EQ(runToCompletion(container.read(freightByIdProvider("f1").future()))->name, "Centro");
  // An unknown id is a normal empty answer, not an error.
  EXPECT_EQ(runToCompletion(container.read(freightByIdProvider("nope").future())), std::nullopt);

  LogCapture logs;
  store->failFreightRead = true;
  // A new id is used because f1 and "nope" have already been answered by this container. The
  // caller gets the exception and the log gets the id.
  EXPECT_THROW(runToCompletion(container.read(freightByIdProvider("f2").future())),
               std::runtime_error);
  EXPECT_TRUE(logs.contains(spdlog::level::err, "Freight f2 lookup failed"));
}

}  // namespace
}  // namespace checkout_preferences_test
}  // namespace pdv::test
