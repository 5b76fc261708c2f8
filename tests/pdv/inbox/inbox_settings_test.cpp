// The inbox settings' setters over the real preferences file: each change
// shows at once, is stored, survives a restart, and a write that fails puts
// the setting back and reaches the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace inbox_settings_test {
namespace {

class InboxSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return home_.path() / "preferences.json"; }

  // A fresh container over the file, as after a restart, with the stored
  // settings loaded.
  std::unique_ptr<ProviderContainer> restart(std::shared_ptr<PreferencesStore> store = nullptr) {
    if (!store) {
      store = PreferencesStore::open(file());
    }
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(
        preferencesServiceProvider, std::make_shared<PreferencesService>(std::move(store)))});
    test::runToCompletion(container->read(inboxSettingsProvider.notifier()).loaded());
    return container;
  }

  test::TempHome home_;
  test::LogCapture logs_;
};

TEST_F(InboxSettingsTest, ChangesShowAtOnceAndSurviveARestart) {
  auto container = restart();
  auto& settings = container->read(inboxSettingsProvider.notifier());
  Task<void> off = settings.setEnabled(false);
  EXPECT_FALSE(container->read(inboxSettingsProvider).enabled);
  test::runToCompletion(std::move(off));
  test::runToCompletion(settings.setSoundOptionId("sino.mp3"));
  test::runToCompletion(settings.setMediaRetentionDays(45));
  EXPECT_EQ(container->read(inboxSettingsProvider).mediaRetentionDays, 30);
  test::runToCompletion(settings.setMediaRetentionDays(90));
  container.reset();

  container = restart();
  EXPECT_EQ(container->read(inboxSettingsProvider), (InboxSettings{false, "sino.mp3", 90}));
}

TEST_F(InboxSettingsTest, AFailedWritePutsTheSettingBackAndSaysSo) {
  // The file's folder is a plain file: every write fails.
  std::ofstream(home_.path() / "blocked") << "x";
  auto container =
      restart(PreferencesStore::fromText("{}", home_.path() / "blocked" / "preferences.json"));
  auto& settings = container->read(inboxSettingsProvider.notifier());
  ASSERT_TRUE(container->read(inboxSettingsProvider).enabled);

  struct Case {
    const char* name;
    std::function<Task<void>()> change;
  };
  const std::vector<Case> cases = {
      {"switch", [&] { return settings.setEnabled(false); }},
      {"sound", [&] { return settings.setSoundOptionId("sino.mp3"); }},
      {"retention", [&] { return settings.setMediaRetentionDays(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_ANY_THROW(test::runToCompletion(c.change()));
    EXPECT_EQ(container->read(inboxSettingsProvider), (InboxSettings{true, "cristal.mp3", 30}));
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Inbox setting not saved"));
}

}  // namespace
}  // namespace inbox_settings_test
}  // namespace pdv
