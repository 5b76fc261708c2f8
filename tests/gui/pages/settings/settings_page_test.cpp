// The settings page in a real window: its two layouts around 900 px (with
// screenshots), the developer card that comes and goes with the about
// card's gesture without leaving the page, and a failed write that puts the
// stored value back on screen with an error toast.
#include "pdv/pages/settings/settings_page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace settings_page_test {
namespace {

namespace fs = std::filesystem;
using K = SettingsCardKind;

// Preferences in a real file, so that writes can be made to fail.
struct SettingsPageFiles {
  test::TempHome home_;
  fs::path file_ = home_.path() / "preferences.json";
  std::shared_ptr<PreferencesStore> store_ = PreferencesStore::open(file_);
  std::shared_ptr<MediaCache> mediaCache_ =
      MediaCache::create([folder = home_.path() / "inbox_media"] { return ready(folder); },
                         [] { return UtcTime(std::chrono::hours(24 * 20000)); });
  std::shared_ptr<MediaOnScreen> onScreen_ = std::make_shared<MediaOnScreen>();
};

class SettingsPageTest : public SettingsPageFiles, public test::ChromeFixture {
 protected:
  SettingsPageTest()
      : ChromeFixture({
            overrideWithValue(preferencesStoreProvider, store_),
            overrideWithValue(preferencesServiceProvider,
                              std::make_shared<PreferencesService>(store_)),
            overrideWithValue(mediaCacheProvider, mediaCache_),
            overrideWithValue(mediaOnScreenProvider, onScreen_),
            test::followState(pendingSyncCountStreamProvider,
                              [](const test::ChromeState& s) { return s.health.pending; }),
        }) {}

  void show(int width) {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_ = Gtk::make_managed<SettingsPage>(container_);
    host_->setPages(*page_);
    showInWindow(*host_, width, 1000);
    settleLayout();
  }
  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      settle();
    }
  }
  std::vector<std::string> cards(const std::vector<K>& kinds) {
    std::vector<std::string> out;
    for (K kind : kinds) {
      if (page_->card(kind) != nullptr) {
        out.emplace_back(settingsCardName(kind));
      }
    }
    return out;
  }
  // The cards in the order they stand in `column`.
  std::vector<std::string> column(bool left) {
    const auto& kinds = left ? page_->layout().left : page_->layout().right;
    return cards(kinds);
  }

  std::unique_ptr<ThemeController> theme_;
  std::unique_ptr<OverlayHost> host_;
  SettingsPage* page_ = nullptr;
};

TEST_F(SettingsPageTest, TwoColumnsFrom900PixelsAndOneBelow) {
  show(900);
  EXPECT_EQ(page_->scroller().get_allocated_width(), 900);
  ASSERT_TRUE(page_->layout().twoColumns);
  EXPECT_EQ(column(true), (std::vector<std::string>{"AppearanceCard", "PerformanceCard",
                                                    "AudioNotificationCard", "InboxSettingsCard",
                                                    "OrderPreferencesCard", "PrintersCard"}));
  EXPECT_EQ(column(false), (std::vector<std::string>{"SyncCard", "LocalDataCard", "AboutCard"}));
  // Left and right stand side by side, the left one twice as wide.
  Gtk::Widget* sync = page_->card(K::sync);
  Gtk::Widget* appearance = page_->card(K::appearance);
  EXPECT_GT(sync->get_allocation().get_x(), appearance->get_allocation().get_width());
  EXPECT_NEAR(appearance->get_allocated_width(), 2 * sync->get_allocated_width(), 20);
  screenshot("settings_page_900");

  window_->resize(899, 1000);
  settleLayout();
  ASSERT_FALSE(page_->layout().twoColumns);
  EXPECT_EQ(column(true),
            (std::vector<std::string>{"AppearanceCard", "PerformanceCard", "AudioNotificationCard",
                                      "InboxSettingsCard", "SyncCard", "OrderPreferencesCard",
                                      "PrintersCard", "LocalDataCard", "AboutCard"}));
  EXPECT_EQ(sync->get_allocated_width(), appearance->get_allocated_width());
  screenshot("settings_page_899");
}

TEST_F(SettingsPageTest, TheAboutGestureBringsAndTakesTheDeveloperCardInPlace) {
  show(1280);
  auto* about = dynamic_cast<AboutCard*>(page_->card(K::about));
  ASSERT_NE(about, nullptr);
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  settleLayout();
  EXPECT_TRUE(container_.read(developerModeProvider));
  EXPECT_EQ(column(false),
            (std::vector<std::string>{"SyncCard", "DeveloperCard", "LocalDataCard", "AboutCard"}));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Modo desenvolvedor ativado"});
  auto* developer = dynamic_cast<SettingsCard*>(page_->card(K::developer));
  ASSERT_NE(developer, nullptr);
  const auto texts = developer->shownTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "0 itens pendentes"), texts.end());
  EXPECT_EQ(page_->card(K::about), about) << "the about card stays the same widget";
  screenshot("settings_page_developer");

  about->versionLongPressed();
  settleLayout();
  EXPECT_FALSE(container_.read(developerModeProvider));
  EXPECT_EQ(page_->card(K::developer), nullptr);
  EXPECT_EQ(store_->getBool("developer_mode_unlocked"), false);
}

TEST_F(SettingsPageTest, AFailedWriteShowsAToastAndTheStoredValueAgain) {
  show(1280);
  auto* card = dynamic_cast<SettingsCard*>(page_->card(K::appearance));
  ASSERT_NE(card, nullptr);
  auto* compact = dynamic_cast<Gtk::Switch*>(card->find("appearance-compact"));
  ASSERT_NE(compact, nullptr);
  ASSERT_TRUE(compact->get_active());

  fs::create_directory(file_.string() + ".tmp");
  compact->set_active(false);
  settleLayout();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Não foi possível salvar a preferência."});
  compact = dynamic_cast<Gtk::Switch*>(card->find("appearance-compact"));
  ASSERT_NE(compact, nullptr);
  EXPECT_TRUE(compact->get_active()) << "the switch shows what is stored";

  // The card is not dead: once writes work the next change is kept.
  fs::remove(file_.string() + ".tmp");
  compact->set_active(false);
  settleLayout();
  EXPECT_EQ(store_->getBool("compact_payment_chips"), false);
  compact = dynamic_cast<Gtk::Switch*>(card->find("appearance-compact"));
  EXPECT_FALSE(compact->get_active());
}

// Media on screen stay; everything else in the cache goes, and the card
// says how much was freed, or that there was nothing to clean.
TEST_F(SettingsPageTest, CleaningMediaKeepsWhatIsOnScreenAndSaysWhatWasFreed) {
  test::runToCompletion(mediaCache_->put("m-1", Bytes(3000, 1), std::string("a.jpg")));
  test::runToCompletion(mediaCache_->put("m-2", Bytes(2048, 2), std::string("b.jpg")));
  onScreen_->retain("m-1");
  show(1280);
  static_cast<test::FakeInboxSettings&>(container_.read(inboxSettingsProvider.notifier()))
      .setEnabled(true);
  settleLayout();
  auto* card = dynamic_cast<InboxSettingsCard*>(page_->card(K::inboxSettings));
  ASSERT_NE(card, nullptr);
  auto* clear = dynamic_cast<Gtk::Button*>(card->find("inbox-clear-media"));
  ASSERT_NE(clear, nullptr);

  clear->clicked();
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        settle();
        return card->lastFreed().has_value();
      },
      std::chrono::seconds(10)));
  settleLayout();
  auto* result = dynamic_cast<Gtk::Label*>(card->find("inbox-clear-result"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->get_text(), "2 KB liberados");
  EXPECT_TRUE(test::runToCompletion(mediaCache_->get("m-1")).has_value());
  EXPECT_FALSE(test::runToCompletion(mediaCache_->get("m-2")).has_value());

  // Nothing left to clean but what is on screen.
  clear = dynamic_cast<Gtk::Button*>(card->find("inbox-clear-media"));
  clear->clicked();
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        settle();
        auto* shown = dynamic_cast<Gtk::Label*>(card->find("inbox-clear-result"));
        return shown != nullptr && shown->get_text() == "Nada para limpar";
      },
      std::chrono::seconds(10)));
}

}  // namespace
}  // namespace settings_page_test
}  // namespace pdv
