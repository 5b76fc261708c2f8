// A preference or settings write that fails leaves the last stored value
// published, so a card never shows what a restart would not, and the
// caller hears of the failure; the next write works again.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/alerts/audio_notification_settings.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "pdv/settings/settings_notifier.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace settings_write_failures_test {
namespace {

namespace fs = std::filesystem;

class SettingsWriteFailuresTest : public ::testing::Test {
 protected:
  std::unique_ptr<ProviderContainer> start() {
    auto service = std::make_shared<PreferencesService>(PreferencesStore::open(file()));
    auto container = std::make_unique<ProviderContainer>(
        std::vector<Override>{overrideWithValue(preferencesServiceProvider, service)});
    // Every setting read its stored value.
    (void)container->read(developerModeProvider);
    (void)container->read(audioNotificationSettingsProvider);
    (void)container->read(settingsNotifierProvider);
    test::pumpPending();
    return container;
  }
  // The file's place is taken by a directory: every atomic replace fails
  // until it is gone again.
  void breakWrites() { fs::create_directory(file().string() + ".tmp"); }
  void mendWrites() { fs::remove(file().string() + ".tmp"); }
  fs::path file() const { return home_.path() / "preferences.json"; }

  test::TempHome home_;
};

TEST_F(SettingsWriteFailuresTest, FailedWritesKeepTheStoredValuesAndTheNextWriteWorks) {
  auto container = start();
  auto& developer = container->read(developerModeProvider.notifier());
  auto& audio = container->read(audioNotificationSettingsProvider.notifier());
  auto& settings = container->read(settingsNotifierProvider.notifier());
  test::runToCompletion(settings.setAutoAcceptOrders(false));
  ASSERT_FALSE(container->read(currentSettingsProvider)->autoAcceptOrders);

  breakWrites();
  EXPECT_ANY_THROW(test::runToCompletion(developer.set(true)));
  EXPECT_FALSE(container->read(developerModeProvider));
  EXPECT_ANY_THROW(audio.setEnabled(false));
  EXPECT_ANY_THROW(audio.setOptionId("cristal.mp3"));
  EXPECT_TRUE(container->read(audioNotificationSettingsProvider).enabled);
  EXPECT_EQ(container->read(audioNotificationSettingsProvider).optionId, "corvel-classic.mp3");
  EXPECT_ANY_THROW(test::runToCompletion(settings.setAutoAcceptOrders(true)));
  // The card keeps its rows: the document last stored, not an error.
  const AsyncValue<SettingsModel>& document = container->read(settingsNotifierProvider);
  ASSERT_TRUE(document.hasValue());
  EXPECT_FALSE(document.hasError());
  EXPECT_FALSE(document.value().autoAcceptOrders);

  mendWrites();
  test::runToCompletion(developer.set(true));
  audio.setOptionId("cristal.mp3");
  test::runToCompletion(settings.setAutoAcceptOrders(true));
  container.reset();

  auto restarted = start();
  EXPECT_TRUE(restarted->read(developerModeProvider));
  EXPECT_EQ(restarted->read(audioNotificationSettingsProvider).optionId, "cristal.mp3");
  test::pumpUntil([&] { return restarted->read(currentSettingsProvider).has_value(); });
  EXPECT_TRUE(restarted->read(currentSettingsProvider)->autoAcceptOrders);
}

}  // namespace
}  // namespace settings_write_failures_test
}  // namespace pdv
