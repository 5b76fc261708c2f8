/*
 * Checks the stored printing preferences through their providers, over a store held in memory.
 * Each container gets a new service on the fixture's one store, so a second container behaves like
 * a restart: cached values are gone and stored ones remain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/providers/core_providers.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace printing_preferences_test {
namespace {

using namespace std::chrono_literals;

class PrintingPreferencesTest : public ::testing::Test {
 protected:
  std::shared_ptr<PreferencesStore> store_ = PreferencesStore::inMemory();

  ProviderContainer container() {
    return ProviderContainer({overrideWithValue(preferencesServiceProvider,
                                                std::make_shared<PreferencesService>(store_))});
  }
  // Pumps the main loop until the provider's future has its value, so a test can compare it like a
  // plain result.
  template <class T>
  static T settled(ProviderContainer& c, const FutureProvider<T>& provider) {
    return test::runToCompletion(c.read(provider.future()));
  }
};

TEST_F(PrintingPreferencesTest, AFreshInstallationAsksNothingAndPrintsNoPhoneJobs) {
  auto c = container();
  EXPECT_FALSE(c.read(remotePrintEnabledProvider));
  // The switch is read without waiting, so this makes sure that its false is a loaded value and
  // not a placeholder.
  EXPECT_TRUE(c.read(remotePrintEnabledProvider.notifier()).isLoaded());
  EXPECT_FALSE(settled(c, askToPrintAfterOrderProvider));
  EXPECT_EQ(settled(c, printPromptModeProvider), PrintPromptMode::allCopies);
}

TEST_F(PrintingPreferencesTest, OnlyTheExactModeNameCounts) {
  struct Case {
    const char* stored;
    PrintPromptMode expected;
  };
  // A change of case, an underscore or an empty text is enough to fall back to allCopies.
  const std::vector<Case> cases = {{"chooseCopies", PrintPromptMode::chooseCopies},
                                   {"autoProduction", PrintPromptMode::autoProduction},
                                   {"ChooseCopies", PrintPromptMode::allCopies},
                                   {"choose_copies", PrintPromptMode::allCopies},
                                   {"", PrintPromptMode::allCopies}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->setString(PreferenceKeys::kPrintPromptMode.name, c.stored);
    // A new container is needed for each case; a shared one would keep answering with the mode it
    // read first.
    auto providers = container();
    EXPECT_EQ(settled(providers, printPromptModeProvider), c.expected);
  }
}

TEST_F(PrintingPreferencesTest, SettingsAreReadAgainOnlyWhenInvalidated) {
  auto c = container();
  EXPECT_FALSE(settled(c, askToPrintAfterOrderProvider));
  // Both writes go past the container, which has no way to notice them, so it keeps its old answer
  // until the provider is invalidated.
  PreferencesService(store_).saveAskToPrintAfterOrder(true);
  store_->setString(PreferenceKeys::kPrintPromptMode.name, "autoProduction");
  EXPECT_FALSE(settled(c, askToPrintAfterOrderProvider));
  c.invalidate(askToPrintAfterOrderProvider);
  c.invalidate(printPromptModeProvider);
  EXPECT_TRUE(settled(c, askToPrintAfterOrderProvider));
  EXPECT_EQ(settled(c, printPromptModeProvider), PrintPromptMode::autoProduction);
}

TEST_F(PrintingPreferencesTest, ThePhonePrintSwitchShowsAtOnceAndSurvivesARestart) {
  {
    auto c = container();
    std::vector<bool> shown;
    auto listening = c.listen(remotePrintEnabledProvider, [&](bool on) { shown.push_back(on); });
    // Nothing is awaited or pumped before the check below, so the listener must have run inside
    // this call. The list then holds a single true: listening did not report the initial false.
    c.read(remotePrintEnabledProvider.notifier()).setEnabled(true);
    EXPECT_EQ(shown, std::vector<bool>{true});
  }
  auto restarted = container();
  EXPECT_TRUE(restarted.read(remotePrintEnabledProvider));
}

}  // namespace
}  // namespace printing_preferences_test
}  // namespace pdv
