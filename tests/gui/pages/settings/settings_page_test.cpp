// The settings page in a real window: its two layouts around 900 px (with
// screenshots), the developer card that comes and goes with the about
// card's gesture without leaving the page, and a failed write that puts the
// stored value back on screen with an error toast. Then the NFC-e card and
// the courier-app settings against the stand-in server and the fake signer.
#include "pdv/pages/settings/settings_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/config/app_config.h"
#include "core/data/store_registry.h"
#include "core/models/courier/courier_model.h"
#include "core/models/json/json_text.h"
#include "core/net/soup_http_stream_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/http_courier_app_service.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_cli_installer.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/pages/settings/courier_app/add_courier_qr_dialog.h"
#include "pdv/pages/settings/courier_app/courier_app_page.h"
#include "pdv/pages/settings/fiscal_card.h"
#include "pdv/pages/settings/fiscal_numbering_dialog.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/settings/developer_mode_notifier.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/pdv/install/fake_companion_program.h"
#include "tests/pdv/install/release_archive_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"
#include "tests/support/xtest_pointer.h"
#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/standin_server.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/primary_segmented_button.h"
#include "ui/widgets/wheel_past_choices.h"

namespace pdv {
namespace settings_page_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using K = SettingsCardKind;

// Preferences in a real file, so that writes can be made to fail.
struct SettingsPageFiles {
  // `home_` comes first because the other paths are made from it. Members are destroyed in reverse
  // order, so the folder also outlives the store and the cache that write in it.
  test::TempHome home_;
  fs::path file_ = home_.path() / "preferences.json";
  std::shared_ptr<PreferencesStore> store_ = PreferencesStore::open(file_);
  // The folder path is copied into the callback, so the cache does not depend on this struct for
  // it. The clock is fixed at 24 × 20000 = 480000 hours after the epoch, so the age of a cached
  // file does not depend on the day the test runs.
  std::shared_ptr<MediaCache> mediaCache_ =
      MediaCache::create([folder = home_.path() / "inbox_media"] { return ready(folder); },
                         [] { return UtcTime(std::chrono::hours(24 * 20000)); });
  // Shared with the page through an override: what a test retains here is what the clean-up must
  // leave alone.
  std::shared_ptr<MediaOnScreen> onScreen_ = std::make_shared<MediaOnScreen>();
};

// Adds the extra overrides after the base ones, moving each out of `extra`. With an empty `extra`
// the base list comes back unchanged.
std::vector<Override> withExtra(std::vector<Override> base, std::vector<Override> extra) {
  for (auto& entry : extra) {
    base.push_back(std::move(entry));
  }
  return base;
}

// SettingsPageFiles must stay ahead of ChromeFixture among the bases, because the overrides read
// `store_`, `mediaCache_` and `onScreen_` while ChromeFixture is being constructed.
class SettingsPageTest : public SettingsPageFiles, public test::ChromeFixture {
 protected:
  // `extra` lets a derived fixture add its own overrides, as LocalDataWipeTest does; the tests
  // that use this class directly get none.
  explicit SettingsPageTest(std::vector<Override> extra = {})
      : ChromeFixture(withExtra(
            {
                overrideWithValue(preferencesStoreProvider, store_),
                overrideWithValue(preferencesServiceProvider,
                                  std::make_shared<PreferencesService>(store_)),
                overrideWithValue(mediaCacheProvider, mediaCache_),
                overrideWithValue(mediaOnScreenProvider, onScreen_),
                test::followState(pendingSyncCountStreamProvider,
                                  [](const test::ChromeState& s) { return s.health.pending; }),
            },
            std::move(extra))) {}

  // Builds the page only now, so a test can first prepare the cache or the providers. The page
  // goes into the host, which must exist before it, so that dialogs open above the page.
  void show(int width, int height = 1000) {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_ = Gtk::make_managed<SettingsPage>(container_);
    host_->setPages(*page_);
    showInWindow(*host_, width, height);
    settleLayout();
  }
  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      settle();
    }
  }
  // Turns card kinds into names, leaving out those without a widget and those hidden, so that a
  // failed comparison prints which cards differ.
  std::vector<std::string> cards(const std::vector<K>& kinds) {
    std::vector<std::string> out;
    for (K kind : kinds) {
      // A card that takes no space (the courier app off) is not counted.
      if (page_->card(kind) != nullptr && page_->card(kind)->get_visible()) {
        out.emplace_back(settingsCardName(kind));
      }
    }
    return out;
  }
  // The cards in the order they stand in `column`.
  std::vector<std::string> column(bool left) {
    // With one column the whole page is in `layout().left`, so column(true) then gives every
    // visible card in order.
    const auto& kinds = left ? page_->layout().left : page_->layout().right;
    return cards(kinds);
  }

  std::unique_ptr<ThemeController> theme_;
  // ChromeFixture has a `host_` of its own; this one hides it. The helpers of this class and of
  // LocalDataWipeTest work with this one.
  std::unique_ptr<OverlayHost> host_;
  SettingsPage* page_ = nullptr;
};

TEST_F(SettingsPageTest, TwoColumnsFrom900PixelsAndOneBelow) {
  show(900);
  // Confirms that the page really received all 900 pixels. If something beside it took some, the
  // checks at the limit would be made at another width.
  EXPECT_EQ(page_->scroller().get_allocated_width(), 900);
  ASSERT_TRUE(page_->layout().twoColumns);
  EXPECT_EQ(column(true), (std::vector<std::string>{"AppearanceCard", "PerformanceCard",
                                                    "AudioNotificationCard", "InboxSettingsCard",
                                                    "OrderPreferencesCard", "PrintersCard"}));
  EXPECT_EQ(column(false), (std::vector<std::string>{"SyncCard", "LocalDataCard", "AboutCard"}));
  // Left and right stand side by side, the left one twice as wide.
  Gtk::Widget* sync = page_->card(K::sync);
  Gtk::Widget* appearance = page_->card(K::appearance);
  // A card in the right column starts beyond the full width of a left one, whatever the margins
  // are.
  EXPECT_GT(sync->get_allocation().get_x(), appearance->get_allocation().get_width());
  // For example, a 580 px appearance card goes with a sync card of about 290 px. The 20 px of
  // tolerance leaves room for spacing and rounding.
  EXPECT_NEAR(appearance->get_allocated_width(), 2 * sync->get_allocated_width(), 20);
  screenshot("settings_page_900");

  // In one column the cards are not simply left followed by right: SyncCard moves up between
  // InboxSettingsCard and OrderPreferencesCard, while LocalDataCard and AboutCard stay at the end.
  window_->resize(899, 1000);
  settleLayout();
  ASSERT_FALSE(page_->layout().twoColumns);
  EXPECT_EQ(column(true),
            (std::vector<std::string>{"AppearanceCard", "PerformanceCard", "AudioNotificationCard",
                                      "InboxSettingsCard", "SyncCard", "OrderPreferencesCard",
                                      "PrintersCard", "LocalDataCard", "AboutCard"}));
  // `sync` and `appearance` were taken in the wide layout, so this relies on the page moving its
  // cards to the new arrangement instead of making them again.
  EXPECT_EQ(sync->get_allocated_width(), appearance->get_allocated_width());
  screenshot("settings_page_899");
}

TEST_F(SettingsPageTest, TheAboutGestureBringsAndTakesTheDeveloperCardInPlace) {
  show(1280);
  // The pointer is kept for the whole test: it is used for the taps, for the comparison after the
  // layout changes and for the long press.
  auto* about = dynamic_cast<AboutCard*>(page_->card(K::about));
  ASSERT_NE(about, nullptr);
  // Seven taps on the version unlock the developer mode; the layout is settled only once they are
  // all made.
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  settleLayout();
  EXPECT_TRUE(container_.read(developerModeProvider));
  EXPECT_EQ(column(false),
            (std::vector<std::string>{"SyncCard", "DeveloperCard", "LocalDataCard", "AboutCard"}));
  // The whole list is compared, so the earlier taps must not have raised toasts of their own that
  // are still shown.
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Modo desenvolvedor ativado"});
  auto* developer = dynamic_cast<SettingsCard*>(page_->card(K::developer));
  ASSERT_NE(developer, nullptr);
  const auto texts = developer->shownTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "0 itens pendentes"), texts.end());
  // Compares addresses, not contents: if the page rebuilt this card when the developer card came
  // in, the gesture would lose its widget midway.
  EXPECT_EQ(page_->card(K::about), about) << "the about card stays the same widget";
  screenshot("settings_page_developer");

  // The long press is the way back: it turns the mode off, takes the card away and stores the
  // choice, and each of the three is checked.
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
  // The switch has to start on, otherwise setting it to false would change nothing and no write
  // would be tried.
  ASSERT_TRUE(compact->get_active());

  // A directory now stands at the name of the preferences' temporary file, so the store cannot
  // write there and the save fails while the real file stays intact.
  fs::create_directory(file_.string() + ".tmp");
  compact->set_active(false);
  settleLayout();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Não foi possível salvar a preferência."});
  // Fetched again instead of reusing the pointer, since the card may make its controls anew when
  // it goes back to the stored value.
  compact = dynamic_cast<Gtk::Switch*>(card->find("appearance-compact"));
  ASSERT_NE(compact, nullptr);
  EXPECT_TRUE(compact->get_active()) << "the switch shows what is stored";

  // The card is not dead: once writes work the next change is kept.
  fs::remove(file_.string() + ".tmp");
  // Uses the pointer fetched after the failure. The same change as before must now reach the
  // store.
  compact->set_active(false);
  settleLayout();
  EXPECT_EQ(store_->getBool("compact_payment_chips"), false);
  compact = dynamic_cast<Gtk::Switch*>(card->find("appearance-compact"));
  EXPECT_FALSE(compact->get_active());
}

// The operator scrolls the page with the wheel while the pointer passes over
// the media-retention dropdown: the page moves and no setting changes.
TEST_F(SettingsPageTest, TheWheelOverADropdownScrollsThePageAndChangesNoSetting) {
  letWheelScrollPastChoices();  // as the application does when it starts
  // A window only 600 high leaves part of the page outside it, so the wheel has somewhere to
  // scroll.
  show(1280, 600);
  // The container is known to hold the fake here, so the cast is static; it gives access to
  // setEnabled, which the test uses to turn the inbox on.
  auto& inbox =
      static_cast<test::FakeInboxSettings&>(container_.read(inboxSettingsProvider.notifier()));
  inbox.setEnabled(true);
  settleLayout();
  auto* card = dynamic_cast<InboxSettingsCard*>(page_->card(K::inboxSettings));
  ASSERT_NE(card, nullptr);
  auto* retention = dynamic_cast<Gtk::ComboBoxText*>(card->find("inbox-retention"));
  ASSERT_NE(retention, nullptr);
  // The shown text and the stored days are both kept, because a wheel step could change one
  // without the other.
  const std::string shownBefore = retention->get_active_text();
  const std::int64_t daysBefore = inbox.state().mediaRetentionDays;

  // The dropdown in the middle of the page, the pointer over it.
  auto adjustment = page_->scroller().get_vadjustment();
  int x = 0;
  int y = 0;
  // Translates the dropdown's corner to the scrolled content, so `y` is its distance from the top
  // of the whole page and not from the visible part.
  ASSERT_TRUE(retention->translate_coordinates(*page_->scroller().get_child(), 0, 0, x, y));
  // Leaves the dropdown 250 px below the top edge: with y = 700 the page scrolls to 450. Under 250
  // the result would be negative, so it stops at 0.
  adjustment->set_value(std::max(0, y - 250));
  settleLayout();
  // Read back instead of reusing the value asked for, because the adjustment limits it to the
  // range that can be scrolled.
  const double top = adjustment->get_value();
  // The first flag is false here and true where a test presses a widget: the pointer is only moved
  // over the dropdown.
  pointAt(*retention, retention->get_allocated_width() / 2, retention->get_allocated_height() / 2,
          false, false);
  // Button 5 is the wheel turned down in X11. The step is made twice, settling in between, so that
  // the second one meets the page already moved.
  test::xdotool({"click", "5"});
  settleLayout();
  test::xdotool({"click", "5"});
  settleLayout();

  EXPECT_GT(adjustment->get_value(), top) << "the page scrolls";
  // Looked up again, in case the card made its controls anew; the texts are then compared with
  // what was shown before the wheel.
  retention = dynamic_cast<Gtk::ComboBoxText*>(card->find("inbox-retention"));
  ASSERT_NE(retention, nullptr);
  EXPECT_EQ(retention->get_active_text(), shownBefore);
  EXPECT_EQ(inbox.state().mediaRetentionDays, daysBefore);
  EXPECT_TRUE(toastTexts().empty());
}

// Media on screen stay; everything else in the cache goes, and the card
// says how much was freed, or that there was nothing to clean.
TEST_F(SettingsPageTest, CleaningMediaKeepsWhatIsOnScreenAndSaysWhatWasFreed) {
  // The sizes differ so that the result tells which file went: m-2 alone is 2048 / 1024 = 2 KB,
  // while both together would be nearly 5 KB.
  test::runToCompletion(mediaCache_->put("m-1", Bytes(3000, 1), std::string("a.jpg")));
  test::runToCompletion(mediaCache_->put("m-2", Bytes(2048, 2), std::string("b.jpg")));
  // Retained before the page is shown and not released in this test, so it protects m-1 in both
  // clean-ups.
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
  // The cleaning does not finish inside the click, so the loop is pumped until the card has a
  // result; settle() runs on each try to let the fixture's own work advance.
  ASSERT_TRUE(test::pumpUntil([&] {
    settle();
    return card->lastFreed().has_value();
  }));
  settleLayout();
  auto* result = dynamic_cast<Gtk::Label*>(card->find("inbox-clear-result"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->get_text(), "2 KB liberados");
  // The cache itself is asked, not only the label: the retained file must be there and the other
  // one gone.
  EXPECT_TRUE(test::runToCompletion(mediaCache_->get("m-1")).has_value());
  EXPECT_FALSE(test::runToCompletion(mediaCache_->get("m-2")).has_value());

  // Nothing left to clean but what is on screen.
  clear = dynamic_cast<Gtk::Button*>(card->find("inbox-clear-media"));
  // The second clean-up finds only the retained m-1. Its wait looks at the label, because
  // lastFreed() already has a value from the first one and would end the wait at once.
  clear->clicked();
  ASSERT_TRUE(test::pumpUntil(
      [&] {
        settle();
        auto* shown = dynamic_cast<Gtk::Label*>(card->find("inbox-clear-result"));
        return shown != nullptr && shown->get_text() == "Nada para limpar";
      }));
}

// A contingency note neither the queue nor its folder took (a file stands
// where the folder goes) while the settings page is open.
struct UnsavedNoteParts {
  // The same order rule as in any such holder: `notes` is built from the clock and the folder
  // above it, so it has to be declared last.
  VirtualTime notesTime;
  test::TempHome notesHome;
  std::shared_ptr<FiscalUnqueuedNotes> notes =
      test::notesWithoutTheirFolder(notesTime, notesHome.path() / "kept_notes");
};

// UnsavedNoteParts comes first so that `notes` exists when the override that carries it is passed
// to SettingsPageTest.
class LocalDataWipeTest : protected UnsavedNoteParts, public SettingsPageTest {
 protected:
  LocalDataWipeTest() : SettingsPageTest({overrideWithValue(fiscalUnqueuedNotesProvider, notes)}) {
    // The result of keep() is not looked at here; the test makes sure through onlyInMemory() that
    // the note is held in memory.
    notes->keep(test::refusedContingencyNote(100));
  }

  // The wipe's button, scrolled into the window.
  Gtk::Button* wipeButton() {
    // The helper returns a value, so ASSERT cannot be used in it. It records the failure with
    // EXPECT and answers null, which the caller has to check.
    auto* card = dynamic_cast<SettingsCard*>(page_->card(K::localData));
    EXPECT_NE(card, nullptr);
    auto* wipe =
        card != nullptr ? dynamic_cast<Gtk::Button*>(card->find("local-data-wipe")) : nullptr;
    EXPECT_NE(wipe, nullptr);
    if (wipe == nullptr) {
      return nullptr;
    }
    // Climbs from the button to the nearest scrolled window above it and scrolls only that one.
    // Without this the button could lie outside the window, where the real pointer cannot press
    // it.
    for (Gtk::Widget* up = wipe->get_parent(); up != nullptr; up = up->get_parent()) {
      if (auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(up)) {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(wipe->translate_coordinates(*scrolled->get_child(), 0, 0, x, y));
        auto adjustment = scrolled->get_vadjustment();
        // Aims at leaving 100 px above the button but stops at the end of the page. With content
        // of 2000, a view of 800 and y = 1500, the wish is 1400 and the limit 2000 - 800 = 1200,
        // so it scrolls to 1200.
        adjustment->set_value(
            std::min<double>(y - 100, adjustment->get_upper() - adjustment->get_page_size()));
        settleLayout();
        break;
      }
    }
    return wipe;
  }
};

// The wipe closes the application: its question names the note held only
// in memory, as the window's close and "Sair" do; "Cancelar" keeps
// everything. Pressed with the real pointer, in both themes.
TEST_F(LocalDataWipeTest, TheQuestionNamesANoteHeldOnlyInMemory) {
  // The ground for the whole test: exactly one note is in memory, the number the dialog's text is
  // compared with.
  ASSERT_EQ(notes->onlyInMemory(), 1u);
  show(1280, 800);
  // Both rounds share one window. Each ends by cancelling and waiting for the dialog to go, so the
  // next starts with nothing open above the page.
  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    SCOPED_TRACE(mode == ThemeMode::light ? "light" : "dark");
    test::runToCompletion(container_.read(themeModeProvider.notifier()).setThemeMode(mode));
    settleLayout();
    // Fetched in each round, after the theme has changed, which also scrolls it back into view
    // before the press.
    Gtk::Button* wipe = wipeButton();
    ASSERT_NE(wipe, nullptr);
    pointAt(*wipe, wipe->get_allocated_width() / 2, wipe->get_allocated_height() / 2, true);
    // Waits for an AppDialog in particular, so another kind of overlay on top does not end the
    // wait.
    ASSERT_TRUE(test::pumpUntil([&] {
      settle();
      return dynamic_cast<AppDialog*>(host_->topmost()) != nullptr;
    }));
    settleLayout();
    auto* dialog = dynamic_cast<AppDialog*>(host_->topmost());
    EXPECT_EQ(dialog->titleLabel()->get_text(), "Remover dados locais?");
    // Gathers the dialog's texts into one string, so the check does not depend on how the message
    // is divided into labels, and a failure prints all of it.
    std::string shown;
    collectText(*dialog, shown);
    EXPECT_NE(shown.find(fiscalNotesOnlyInMemoryText(1)), std::string::npos) << shown;
    EXPECT_NE(shown.find("Mantenha o aplicativo aberto e chame o suporte."), std::string::npos)
        << shown;
    // Compared with an empty list instead of asking empty(), so that a failure prints the labels
    // concerned.
    EXPECT_EQ(test::ellipsizedLabels(*dialog), std::vector<std::string>{});
    EXPECT_EQ(test::wordsBrokenInside(*dialog), std::vector<std::string>{});
    auto* confirm = dynamic_cast<Gtk::Button*>(test::findNamed(*dialog, "confirm-ok"));
    ASSERT_NE(confirm, nullptr);
    // The button's words change with the warning: they say that the removal goes ahead in spite of
    // it.
    EXPECT_EQ(confirm->get_label(), "Remover mesmo assim");
    screenshot(mode == ThemeMode::light ? "settings_wipe_unsaved_note_light"
                                        : "settings_wipe_unsaved_note_dark");
    auto* cancel = dynamic_cast<Gtk::Button*>(test::findNamed(*dialog, "confirm-cancel"));
    ASSERT_NE(cancel, nullptr);
    pointAt(*cancel, cancel->get_allocated_width() / 2, cancel->get_allocated_height() / 2, true);
    // The dialog must be gone before the state is checked, as the answer takes effect only after
    // the press has been handled.
    ASSERT_TRUE(test::pumpUntil([&] {
      settle();
      return host_->topmost() == nullptr;
    }));
    // Cancelling must keep both things: the note in memory and the preferences file on disk.
    EXPECT_EQ(notes->onlyInMemory(), 1u) << "the note is still held";
    EXPECT_TRUE(fs::exists(file_)) << "nothing was wiped";
  }
}

// The NFC-e card and the courier-app settings against the stand-in server:
// the numbering dialog with its lowest-number warning, the discard and a
// failed save; the pending tile; the signer installed from the stand-in's
// release feed (the archive carries the fake signer); a courier paired by
// QR code and another one unlinked. Screenshots are kept.

constexpr const char* kSignerFeed = "/corvel-fiscal/linux-x64/appcast.xml";
// The version in this name, the one given to `release_` and the one the fake signer answers have
// to agree; the installation test expects 2.4.0 throughout.
constexpr const char* kSignerArchive = "/corvel-fiscal/linux-x64/FiscalCli-2.4.0.zip";
constexpr const char* kStoreId = "s-1";

// The courier board as far as these screens read it: the store uses the
// courier app (or not), and nothing is loaded.
class SettingsCourierBoard : public CourierBoardController {
 public:
  explicit SettingsCourierBoard(bool enabled) : enabled_(enabled) {}

 protected:
  // Sets only the flag that decides whether the courier app is in use; everything else keeps its
  // default value. It reads the value given when the controller was made.
  CourierBoardState build(Ref&) override {
    CourierBoardState state;
    state.enabled = enabled_;
    return state;
  }

 private:
  bool enabled_;
};

// Built before the fixture's container: the signer's home (also the
// preferences' folder) and the stand-in server.
struct FiscalCourierBackend {
  // Several members are built from earlier ones: the file from the signer's home, the couriers
  // from the server, the release from both. They must keep this order.
  test::FakeCompanionProgram signer_{"FiscalCli",
                                     pdv::test::binaryDir() / "bin" / "fake-fiscal-cli"};
  // The preferences live in the signer's home folder, so the page and the installer work within
  // the same temporary place.
  fs::path file_ = signer_.home().path() / "preferences.json";
  std::shared_ptr<PreferencesStore> store_ = PreferencesStore::open(file_);
  // Empty until the fixture's constructor fills it, as the virtual clock belongs to ChromeFixture,
  // which is built later. Until then the server's clock answers a fixed time instead of calling an
  // empty function.
  std::function<UtcTime()> now_;
  std::unique_ptr<standin::StandinServer> server_ =
      std::make_unique<standin::StandinServer>(standin::StandinOptions{
          .clock = [this] { return now_ ? now_() : UtcTime(std::chrono::hours(24 * 20000)); }});
  std::shared_ptr<standin::CourierService> couriers_ = standin::CourierService::install(*server_);
  test::ReleasePublisher release_{*server_, signer_.home().path() / "scratch", kSignerFeed,
                                  kSignerArchive, "2.4.0"};
  // Null while the overrides are being built. The override captures `this` and reads the member
  // when the provider is asked, so the service can be created later in the constructor.
  std::shared_ptr<CourierAppService> service_;
  // Read when the board provider makes its controller. A test that changes it afterwards must
  // invalidate that provider, or a controller already made keeps the old value.
  bool courierAppOn_ = true;
};

// FiscalCourierBackend has to be the first base: the overrides use its store and the address of
// its server, which must already be running.
class FiscalCourierSettingsTest : public FiscalCourierBackend, public test::ChromeFixture {
 protected:
  FiscalCourierSettingsTest()
      : ChromeFixture({
            overrideWithValue(preferencesStoreProvider, store_),
            overrideWithValue(preferencesServiceProvider,
                              std::make_shared<PreferencesService>(store_)),
            overrideWithValue(appConfigProvider, AppConfig::withServer(server_->baseUrl(), "")),
            overrideWithValue(fiscalEnabledProvider, true),
            overrideWithValue(
                fiscalCertificateInstallRefreshProvider,
                FiscalCertificateInstallRefresh([](ProviderContainer&) { return ready(); })),
            overrideWithValue(activeStoreIdProvider, std::optional<std::string>(kStoreId)),
            overrideWith(courierBoardProvider,
                         [this] { return std::make_shared<SettingsCourierBoard>(courierAppOn_); }),
            overrideWith(courierAppServiceProvider,
                         [this](Ref&) -> std::shared_ptr<CourierAppService> { return service_; }),
        }) {
    // From here on the server follows the fixture's virtual time, cast to the microseconds of
    // UtcTime. Advancing that clock therefore ages a pairing code on the server and in the dialog
    // alike.
    now_ = [this] {
      return std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
    };
    couriers_->enableStore(kStoreId);
    // The scheduler and clock pointers are made from an empty shared_ptr plus the address of
    // `time_`: they point at the fixture's clock without owning it, so releasing them does not
    // delete it. `time_` must therefore outlive the service.
    service_ = std::make_shared<HttpCourierAppService>(
        server_->baseUrl(), [] { return ready(std::optional<std::string>("standin-token")); },
        std::make_shared<SoupHttpStreamClient>(
            std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)),
        std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_));
    // Kept so that tests can add couriers to, and read them from, the same registry the pages use.
    registry_ = container_.read(storeRegistryProvider);
  }

  // Sets theme, host and page in that order, as the host must exist before it takes the page. It
  // accepts any page, because the courier-app page is also shown without the settings page around
  // it.
  void showPage(Gtk::Widget& page, int width = 1280, int height = 800) {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    host_->setPages(page);
    showInWindow(*host_, width, height);
    settleAll();
  }
  // Has to run before card() or scrollTo() is used, since both go through `settings_`.
  void showSettings() {
    settings_ = Gtk::make_managed<SettingsPage>(container_);
    showPage(*settings_);
  }
  void settleAll() {
    for (int i = 0; i < 4; ++i) {
      settle();
    }
  }
  // Scrolls the settings page so that `widget` stands at its top.
  void scrollTo(Gtk::Widget& widget) {
    // The position is measured in the scrolled content, so it does not depend on where the page
    // stands now. With y = 500 it scrolls to 484, leaving 16 px above the widget; near the top it
    // stops at 0.
    Gtk::Widget* inside = settings_->scroller().get_child();
    int x = 0;
    int y = 0;
    if (inside != nullptr && widget.translate_coordinates(*inside, 0, 0, x, y)) {
      settings_->scroller().get_vadjustment()->set_value(std::max(0, y - 16));
    }
    settleAll();
  }
  // Fetches the card on each call instead of keeping a pointer. EXPECT only records a missing
  // card, so a test may call this only where the fiscal card is on the page.
  FiscalCard& card() {
    auto* card = dynamic_cast<FiscalCard*>(settings_->card(SettingsCardKind::fiscal));
    EXPECT_NE(card, nullptr);
    return *card;
  }
  // Searches the whole window, dialogs included. Null means either that no widget has the name or
  // that it is of another type.
  template <class T>
  T* named(const std::string& name) {
    return dynamic_cast<T*>(test::findNamed(*window_, name));
  }
  bool waitFor(const std::function<bool()>& done) {
    return test::pumpUntil([&] {
      settle();
      return done();
    });
  }
  // The id is made from series and number, so adding the same pair again replaces the record
  // instead of adding one. The numbering test uses this to give note 52 an access key and take it
  // away.
  void addDocument(std::int64_t serie, std::int64_t number, bool withKey) {
    FiscalDocumentModel document;
    document.id = "fd-" + std::to_string(serie) + "-" + std::to_string(number);
    document.storeId = kStoreId;
    document.orderId = "o-" + std::to_string(number);
    document.serie = serie;
    document.nNf = number;
    if (withKey) {
      document.key = std::string(44, '3');
    }
    container_.read(fiscalDocumentRepositoryProvider)->apply(document);
  }
  // Counts in the repository and not in the dialog, to prove which records a discard really
  // removed.
  std::size_t documentsOfSerie(std::int64_t serie) {
    std::size_t count = 0;
    for (const auto& document : container_.read(fiscalDocumentRepositoryProvider)->store().all()) {
      count += document->serie == serie ? 1 : 0;
    }
    return count;
  }
  bool hasText(const std::string& text) { return test::showsText(*window_, text); }
  // Changes the registry and then announces it; the notice is what tells the listeners of this
  // resource to read again.
  void addCourier(const std::string& id, const std::string& name, bool active,
                  std::optional<std::string> account) {
    CourierModel courier;
    courier.id = id;
    courier.storeId = kStoreId;
    courier.name = name;
    courier.isActive = active;
    courier.accountId = std::move(account);
    registry_->couriers.upsert(courier);
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::couriers);
  }

  std::shared_ptr<StoreRegistry> registry_;
  std::unique_ptr<ThemeController> theme_;
  SettingsPage* settings_ = nullptr;
};

TEST_F(FiscalCourierSettingsTest, NumberingDialogWarnsDiscardsAndSavesInOneWrite) {
  // Numbers 1 to 57 are taken in series 1 and none has an access key, so the lowest number the
  // dialog may start from is 58.
  for (std::int64_t n = 1; n <= 57; ++n) {
    addDocument(1, n, false);
  }
  addDocument(2, 300, true);  // another series never counts
  showSettings();
  EXPECT_TRUE(hasText("Cadastre a série e o número antes de emitir"));
  EXPECT_TRUE(hasText("Emissão de NFC-e"));
  EXPECT_TRUE(unresolvedIcons(card()).empty());

  // The task ends only when the dialog closes, so it is kept here and run to its end after the
  // successful save.
  Task<void> open = card().openNumbering();
  auto* dialog = named<FiscalNumberingDialog>("fiscal-numbering-dialog");
  ASSERT_TRUE(waitFor([&] {
    return (dialog = named<FiscalNumberingDialog>("fiscal-numbering-dialog")) != nullptr;
  }));
  EXPECT_EQ(dialog->serieField().get_text(), "");
  EXPECT_EQ(dialog->nextField().get_text(), "");

  // Invalid fields say so and store nothing.
  dialog->serieField().set_text("890");
  dialog->nextField().set_text("0");
  dialog->actions().confirmButton().clicked();
  settle();
  EXPECT_TRUE(hasText("Entre 0 e 889"));
  EXPECT_TRUE(hasText("Entre 1 e 999999999"));
  EXPECT_FALSE(store_->contains("fiscal_serie"));

  dialog->serieField().set_text("1");
  // Letters never get in, and a dropped one leaves the caret where it was.
  test::typeKeysInto(dialog->nextField(), "Ⓐ⌫0⇱x5");
  EXPECT_EQ(dialog->nextField().get_text().raw(), "50");
  settle();
  // The highest number of series 1 is 57, so the floor is 58. Number 300 of series 2 would have
  // made it 301 if it counted.
  EXPECT_EQ(dialog->floor(), 58);
  EXPECT_TRUE(
      hasText("Este caixa tem fichas até o 57 nesta série, então a emissão vai começar no "
              "58. O número digitado só vale se for maior que esse."));
  screenshot("fiscal_numbering_floor");

  // A note with an access key blocks the restart and nothing goes.
  addDocument(1, 52, true);
  // The record changed without the dialog being touched. Going through 5 makes the field change,
  // so the dialog works out its warnings again for 50.
  dialog->nextField().set_text("5");
  dialog->nextField().set_text("50");
  settle();
  EXPECT_TRUE(hasText("Não é possível recomeçar do 50"));
  EXPECT_TRUE(
      hasText("A nota nº52 já tem chave de acesso: esse número pode estar na SEFAZ e não volta."));
  ASSERT_NE(dialog->discardButton(), nullptr);
  dialog->discardButton()->clicked();
  settle();
  EXPECT_EQ(toastTexts().back(),
            "A nota nº52 já tem chave de acesso. A SEFAZ pode tê-la recebido, então este número "
            "não volta.");
  // One record with a key inside the range stops the whole discard: not even the records without a
  // key are removed.
  EXPECT_EQ(documentsOfSerie(1), 57U);

  // Without it the eight records from 50 go; the warning goes with them.
  addDocument(1, 52, false);
  dialog->nextField().set_text("5");
  dialog->nextField().set_text("50");
  settle();
  ASSERT_NE(dialog->discardButton(), nullptr);
  EXPECT_TRUE(hasText("Descartar fichas sem nota e recomeçar do 50"));
  dialog->discardButton()->clicked();
  // With 50 to 57 gone the highest number left is 49, so 50 is free and there is no floor to warn
  // about.
  ASSERT_TRUE(waitFor([&] { return !dialog->floor().has_value(); }));
  EXPECT_EQ(toastTexts().back(), "8 ficha(s) sem nota descartada(s). A numeração recomeça no 50.");
  // The numbers 50 to 57 are eight records: 57 - 8 = 49 are left, and the one in series 2 is not
  // touched.
  EXPECT_EQ(documentsOfSerie(1), 49U);
  EXPECT_EQ(documentsOfSerie(2), 1U);
  EXPECT_TRUE(
      hasText("Repetir um número já usado é recusado pela SEFAZ, e a venda não sai até a "
              "numeração passar do que ela já tem."));
  EXPECT_FALSE(store_->contains("fiscal_next_number")) << "the discard stores nothing";

  // A save that cannot reach the disk keeps both numbers and the dialog.
  store_->setInt("fiscal_serie", 7);
  // Blocks the temporary file as in the failed-write test. Since the two numbers go in one write,
  // neither of them may change.
  fs::create_directory(file_.string() + ".tmp");
  dialog->actions().confirmButton().clicked();
  settle();
  EXPECT_EQ(toastTexts().back(), "Não foi possível salvar a numeração.");
  // The dialog must come out of the failure ready for another try, with the typed numbers kept and
  // its button enabled.
  EXPECT_FALSE(dialog->busy());
  EXPECT_TRUE(dialog->actions().confirmButton().get_sensitive());
  // Opens the file anew, so this reads what is on disk and not what the running store holds in
  // memory.
  EXPECT_EQ(PreferencesStore::open(file_)->getInt("fiscal_serie"), 7);
  EXPECT_FALSE(PreferencesStore::open(file_)->contains("fiscal_next_number"));

  // With the way clear, the same button saves the same fields: nothing has to be typed again after
  // the failure.
  fs::remove(file_.string() + ".tmp");
  dialog->actions().confirmButton().clicked();
  // Finishes only if the successful save closed the dialog; the card's new text is waited for
  // after that.
  test::runToCompletion(std::move(open));
  ASSERT_TRUE(waitFor([&] { return hasText("Série 1 · próximo número 50"); }));
  EXPECT_EQ(PreferencesStore::open(file_)->getInt("fiscal_serie"), 1);
  EXPECT_EQ(PreferencesStore::open(file_)->getInt("fiscal_next_number"), 50);
  scrollTo(card());
  screenshot("fiscal_card_numbered");

  // Cancelling stores nothing.
  Task<void> again = card().openNumbering();
  // The assignment matters: the first dialog is closed, so `dialog` must point at the new one
  // before it is used again.
  ASSERT_TRUE(waitFor([&] {
    return (dialog = named<FiscalNumberingDialog>("fiscal-numbering-dialog")) != nullptr;
  }));
  // Opens with the saved number, which also makes 70 a real change for the cancel to drop.
  EXPECT_EQ(dialog->nextField().get_text(), "50");
  dialog->nextField().set_text("70");
  dialog->actions().cancelButton().clicked();
  test::runToCompletion(std::move(again));
  EXPECT_EQ(store_->getInt("fiscal_next_number"), 50);
}

TEST_F(FiscalCourierSettingsTest, PendingTileAndEmissionMode) {
  showSettings();
  EXPECT_TRUE(hasText("Nada aguardando envio"));
  const UtcTime now = std::chrono::time_point_cast<std::chrono::microseconds>(time_.nowUtc());
  // Two notes an hour old that have not been retried: the tile treats them as waiting for the
  // connection, not as failed.
  FiscalTransmissionHealth health;
  for (int i = 0; i < 2; ++i) {
    FiscalPendingTransmission note;
    note.eventId = "e-" + std::to_string(i);
    note.serie = "1";
    note.nNf = std::to_string(40 + i);
    note.createdAt = now - 1h;
    note.status = "pending";
    note.kind = FiscalPendingKind::signedNote;
    health.items.push_back(note);
  }
  health.readAt = now;
  // Publishes the health through the fixture's state. `health` is copied into it, so the later
  // changes to the local one show up only with the next update.
  chrome().update([&](test::ChromeState& s) { s.fiscal = health; });
  ASSERT_TRUE(waitFor([&] { return hasText("2 notas aguardando a conexão voltar"); }));
  scrollTo(card());
  screenshot("fiscal_card_pending");

  // A note refused again and again turns the tile red.
  health.items[0].retryCount = 3;
  health.items[0].createdAt = now - 23h;
  chrome().update([&](test::ChromeState& s) { s.fiscal = health; });
  ASSERT_TRUE(waitFor([&] { return hasText("2 notas não conseguiram subir"); }));

  // Fetched once the tile has changed. The asserts that follow also pin the starting choice:
  // confirming is active until the operator picks the automatic mode.
  auto* automatic = named<Gtk::RadioButton>("fiscal-mode-automatic");
  ASSERT_NE(automatic, nullptr);
  EXPECT_TRUE(named<Gtk::RadioButton>("fiscal-mode-confirm")->get_active());
  automatic->set_active(true);
  // Waits for the stored value first and then for the button, which is looked up by name again
  // because the card may have been made anew after the write.
  ASSERT_TRUE(waitFor([&] {
    return store_->getString("fiscal_emission_mode") == std::optional<std::string>("automatic");
  }));
  ASSERT_TRUE(waitFor([&] {
    auto* shown = named<Gtk::RadioButton>("fiscal-mode-automatic");
    return shown != nullptr && shown->get_active();
  }));
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(FiscalCourierSettingsTest, TheSignerIsInstalledFromTheReleaseFeed) {
  // The fake signer comes installed by default, so it is removed first; otherwise the card would
  // have nothing to install.
  signer_.uninstall();
  // The archive carries the fake signer, answering "--version" with 2.4.0.
  release_.publish(
      {{"FiscalCli", test::readWholeText(pdv::test::binaryDir() / "bin" / "fake-fiscal-cli")},
       {"scenario.json", toJsonText(boost::json::object{{"version", {{"stdout", "2.4.0\n"}}}})}});
  showSettings();
  // The state of the signer is found out after the page is shown, so the banner is waited for
  // before its texts are checked.
  ASSERT_TRUE(
      waitFor([&] { return card().banner().strip().kind == FiscalCliBannerKind::missing; }));
  EXPECT_TRUE(hasText("Assinador fiscal não instalado"));
  EXPECT_EQ(card().headerAction().button().get_label(), "Instalar assinador");
  scrollTo(card());
  screenshot("fiscal_signer_missing");

  // The same header button installs a missing signer and updates a present one; only its label
  // tells which.
  card().headerAction().button().clicked();
  // Looks through all toasts instead of the last one, so another toast raised meanwhile does not
  // hide this one.
  ASSERT_TRUE(waitFor([&] {
    const auto toasts = toastTexts();
    return std::find(toasts.begin(), toasts.end(), "Assinador instalado e operando") !=
           toasts.end();
  }));
  // A toast alone does not prove that the card read the new state, so the banner is waited for
  // separately, and the binary is looked for on disk below.
  ASSERT_TRUE(waitFor([&] { return card().banner().strip().kind == FiscalCliBannerKind::ok; }));
  EXPECT_TRUE(hasText("Versão 2.4.0 instalada."));
  EXPECT_EQ(card().headerAction().button().get_label(), "Atualizar assinador");
  EXPECT_TRUE(fs::exists(signer_.binary()));
  scrollTo(card());
  screenshot("fiscal_signer_installed");

  // The check finds nothing newer.
  card().headerAction().button().clicked();
  ASSERT_TRUE(waitFor([&] {
    const auto toasts = toastTexts();
    return std::find(toasts.begin(), toasts.end(), "Assinador já está na versão mais recente.") !=
           toasts.end();
  }));
}

TEST_F(FiscalCourierSettingsTest, ACourierIsPairedByQrAndAnotherUnlinked) {
  // Three cases for the list: active with an account, active without one, and inactive with one.
  // Only the first two are listed, and only Ana can be unlinked.
  addCourier("c-ana", "Ana Motoboy", true, std::string("acc-ana"));
  addCourier("c-bruno", "Bruno", true, std::nullopt);
  addCourier("c-caio", "Caio", false, std::string("acc-caio"));
  // The server keeps its own links. Ana's account above exists only in the local registry, so she
  // is linked on the server too before the test unlinks her.
  couriers_->linkCourier("c-ana");
  showSettings();
  auto* entry = dynamic_cast<CourierAppCard*>(settings_->card(SettingsCardKind::courierApp));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(hasText("Motoboys do app"));
  scrollTo(*entry);
  screenshot("courier_app_card");

  // Takes the place of the settings page in the same host, so `settings_` and the helpers that use
  // it are not called again in this test.
  auto* page = Gtk::make_managed<CourierAppSettingsPage>(container_);
  host_->setPages(*page);
  settleAll();
  ASSERT_TRUE(waitFor([&] { return page->listedNames().size() == 2; }));
  EXPECT_EQ(page->listedNames(), (std::vector<std::string>{"Ana Motoboy", "Bruno"}));
  EXPECT_NE(named<Gtk::Widget>("courier-app-unlink-c-ana"), nullptr);
  EXPECT_EQ(named<Gtk::Widget>("courier-app-unlink-c-bruno"), nullptr);
  EXPECT_TRUE(unresolvedIcons(*page).empty());
  screenshot("courier_app_page");

  // The QR dialog asks for a pairing and shows its code with the time left.
  Task<void> adding = page->addCourier();
  AddCourierQrDialog* dialog = nullptr;
  // The dialog appears before the server has answered with a pairing, so both are waited for;
  // reading pairing() earlier would find it empty.
  ASSERT_TRUE(waitFor([&] {
    dialog = named<AddCourierQrDialog>("add-courier-qr-dialog");
    return dialog != nullptr && dialog->pairing().has_value();
  }));
  ASSERT_NE(dialog->qrCode(), nullptr);
  // The code must draw exactly what the server issued, as that is what the phone will read.
  EXPECT_EQ(dialog->qrCode()->payload(), dialog->pairing()->qrPayload);
  EXPECT_FALSE(dialog->qrCode()->modules().empty());
  const auto left = dialog->timeLeft();
  EXPECT_GT(left.count(), 0);
  EXPECT_TRUE(hasText("Peça para o motoboy abrir o app e ler este código."));
  screenshot("courier_qr_dialog");

  // The phone claims it; the next poll hands it to the store's approval.
  const std::string pairingId = dialog->pairing()->id;
  couriers_->claimPairing(pairingId, "acc-dani", "11987654321", std::string("Dani"));
  // Virtual time does not move by itself, so the dialog would not poll again without this step,
  // and the claim would go unnoticed.
  advance(3100ms);
  Gtk::Widget* approval = nullptr;
  ASSERT_TRUE(waitFor(
      [&] { return (approval = named<Gtk::Widget>("courier-approval-dialog")) != nullptr; }));
  // Ends although the approval dialog is still open, so the QR dialog's work is over as soon as it
  // hands the pairing on.
  test::runToCompletion(std::move(adding));
  EXPECT_EQ(named<Gtk::Widget>("add-courier-qr-dialog"), nullptr);
  screenshot("courier_approval");
  Gtk::Button* approve = nullptr;
  // Finds the button by its words inside the approval dialog alone, so a button of the page below
  // cannot be picked by mistake.
  std::function<void(Gtk::Widget&)> findApprove = [&](Gtk::Widget& w) {
    if (auto* b = dynamic_cast<Gtk::Button*>(&w); b != nullptr && test::showsText(*b, "Aprovar")) {
      approve = b;
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
      for (Gtk::Widget* child : c->get_children()) {
        findApprove(*child);
      }
    }
  };
  findApprove(*approval);
  ASSERT_NE(approve, nullptr);
  approve->clicked();
  ASSERT_TRUE(waitFor([&] {
    const auto toasts = toastTexts();
    return std::find(toasts.begin(), toasts.end(), "Dani agora é motoboy da loja") != toasts.end();
  }));
  // The toast shows what the operator is told; this checks that the approval also reached the
  // server.
  ASSERT_NE(couriers_->pairing(pairingId), nullptr);
  EXPECT_EQ(couriers_->pairing(pairingId)->at("status").as_string(), "approved");

  // Unlinking asks first and then leaves the courier without the app.
  Task<void> unlinking = page->unlink(registry_->couriers.getById("c-ana"));
  ASSERT_TRUE(waitFor([&] {
    return hasText("Ana Motoboy não poderá mais usar o app. O cadastro continua na loja.");
  }));
  screenshot("courier_unlink_question");
  Gtk::Button* confirm = nullptr;
  // Walks the whole window and keeps the last matching button in tree order, as no dialog pointer
  // is at hand here.
  std::function<void(Gtk::Widget&)> findConfirm = [&](Gtk::Widget& w) {
    if (auto* b = dynamic_cast<Gtk::Button*>(&w); b != nullptr && test::showsText(*b, "Desligar")) {
      confirm = b;
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
      for (Gtk::Widget* child : c->get_children()) {
        findConfirm(*child);
      }
    }
  };
  findConfirm(*window_);
  ASSERT_NE(confirm, nullptr);
  confirm->clicked();
  // Once the task ends, the toast and the registry can be checked at once; the button on the page
  // may go a moment later, so that one is waited for.
  test::runToCompletion(std::move(unlinking));
  EXPECT_EQ(toastTexts().back(), "Ana Motoboy foi desligado do app");
  EXPECT_FALSE(registry_->couriers.getById("c-ana")->accountId.has_value());
  ASSERT_TRUE(waitFor([&] { return named<Gtk::Widget>("courier-app-unlink-c-ana") == nullptr; }));
  screenshot("courier_app_unlinked");
}

TEST_F(FiscalCourierSettingsTest, TheQrCodeExpiresAndANewOneIsMade) {
  // Shown without the settings page: `settings_` stays null in this test, so card() and scrollTo()
  // cannot be used.
  auto* page = Gtk::make_managed<CourierAppSettingsPage>(container_);
  showPage(*page);
  Task<void> adding = page->addCourier();
  AddCourierQrDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] {
    dialog = named<AddCourierQrDialog>("add-courier-qr-dialog");
    return dialog != nullptr && dialog->pairing().has_value();
  }));
  // Both are copied while the first pairing is current, to be compared once the dialog has
  // replaced it.
  const std::string first = dialog->pairing()->id;
  const std::string firstPayload = dialog->qrCode()->payload();
  // The stand-in says "expired" once the code's ten minutes are over.
  for (auto left = dialog->timeLeft() + 4s; left.count() > 0; left -= 3s) {
    time_.advance(3s);
    settle();
  }
  ASSERT_TRUE(waitFor([&] { return dialog->againButton() != nullptr; }));
  EXPECT_TRUE(hasText("O código venceu."));
  // The expired code stays visible but faded, so that it does not look like one that can still be
  // read.
  EXPECT_NEAR(dialog->qrCode()->get_opacity(), 0.3, 0.01);
  screenshot("courier_qr_expired");

  dialog->againButton()->clicked();
  // Waits for a different id and not just for a pairing, since the expired one may still be there
  // right after the press.
  ASSERT_TRUE(waitFor([&] { return dialog->pairing() && dialog->pairing()->id != first; }));
  EXPECT_NE(dialog->qrCode()->payload(), firstPayload);
  EXPECT_TRUE(dialog->polling());
  // Closes the dialog without a claim, so that the task can finish before the fixture is taken
  // down while the dialog is still polling.
  dialog->closeWith();
  test::runToCompletion(std::move(adding));
}

TEST_F(FiscalCourierSettingsTest, WithoutTheCourierAppThereIsNoCardAndThePageSaysSo) {
  courierAppOn_ = false;
  // Makes the provider build its controller again with the changed flag, in case one was already
  // made with the app turned on.
  container_.invalidate(courierBoardProvider);
  showSettings();
  EXPECT_FALSE(hasText("Motoboys do app"));
  auto* page = Gtk::make_managed<CourierAppSettingsPage>(container_);
  host_->setPages(*page);
  settleAll();
  // The page can be opened even when its card is missing, so it has to say why it is empty and
  // offer no button to add a courier.
  EXPECT_TRUE(hasText("Recurso indisponível no momento."));
  EXPECT_EQ(named<Gtk::Widget>("courier-app-add"), nullptr);
}

// The page stands in the arrangement of its width in the first frame it
// draws, and stays so: nothing is moved from one column to the other a
// moment later. Beside the rail in the default and the two small windows,
// and at the narrowest width of two columns.
TEST_F(SettingsPageTest, TheFirstFrameHasTheArrangementOfItsWidth) {
  std::vector<test::FitSize> sizes(std::begin(test::kFitSizes), std::end(test::kFitSizes));
  // Adds the limit case: 900 for the page plus the width of the rail, so that the page itself gets
  // exactly the narrowest width with two columns.
  sizes.insert(sizes.begin() + 1, test::FitSize{900 + test::kRailWidth, 600, "970x600"});
  for (const test::FitSize& size : sizes) {
    SCOPED_TRACE(size.name);
    // Each size needs a new window, because only a new one has a first frame to look at. The old
    // window goes before its host, and both go before the new page is made.
    window_.reset();
    host_.reset();
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_ = Gtk::make_managed<SettingsPage>(container_);
    host_->setPages(*page_);
    using Places = std::map<K, Gdk::Rectangle>;
    // Records where five cards stand, taken from both columns, so that a card changing sides or
    // order shows up in the comparison.
    const auto places = [&] {
      Places out;
      for (K kind : {K::appearance, K::inboxSettings, K::sync, K::orderPreferences, K::about}) {
        const Gtk::Allocation a = page_->card(kind)->get_allocation();
        out[kind] = Gdk::Rectangle(a.get_x(), a.get_y(), a.get_width(), a.get_height());
      }
      return out;
    };
    // Empty until the page is first drawn. The handler fills them only while they are empty, so
    // later frames cannot overwrite the first.
    std::optional<Places> firstFrame;
    std::optional<bool> firstTwoColumns;
    // Connected before the window is shown, or the first frame would be missed. The last argument
    // puts the handler before the default one, and returning false lets the page draw itself as
    // usual.
    page_->signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          if (!firstFrame) {
            firstFrame = places();
            firstTwoColumns = page_->layout().twoColumns;
          }
          return false;
        },
        false);
    showInWindow(*test::besideRail(*host_), size.width, size.height);
    ASSERT_TRUE(firstFrame.has_value());
    // The page's own width decides, which is the window less the rail. For the added size that is
    // exactly 900, so two columns are expected there.
    const bool two = size.width - test::kRailWidth >= kSettingsTwoColumnWidth;
    EXPECT_EQ(*firstTwoColumns, two);
    const Places& first = *firstFrame;
    const Gdk::Rectangle& sync = first.at(K::sync);
    const Gdk::Rectangle& appearance = first.at(K::appearance);
    if (two) {
      EXPECT_GT(sync.get_x(), appearance.get_x() + appearance.get_width())
          << "the connection card stands in the right column";
      EXPECT_EQ(sync.get_y(), appearance.get_y());
    } else {
      // In one column the sync card stands in the same line as the others, below the inbox card
      // and above the order preferences.
      EXPECT_EQ(sync.get_x(), appearance.get_x());
      const Gdk::Rectangle& inbox = first.at(K::inboxSettings);
      EXPECT_GT(sync.get_y(), inbox.get_y());
      EXPECT_LT(sync.get_y(), first.at(K::orderPreferences).get_y());
    }
    settleLayout();
    // Gives a late rearrangement several more chances to happen before the places are taken a
    // second time.
    for (int frame = 0; frame < 3; ++frame) {
      settleLayout();
    }
    const Places later = places();
    // Compares position and width but not height: a card may still grow with its content, as long
    // as that moves none of the five.
    for (const auto& [kind, rectangle] : first) {
      const Gdk::Rectangle& now = later.at(kind);
      EXPECT_EQ(now.get_x(), rectangle.get_x()) << settingsCardName(kind);
      EXPECT_EQ(now.get_y(), rectangle.get_y()) << settingsCardName(kind);
      EXPECT_EQ(now.get_width(), rectangle.get_width()) << settingsCardName(kind);
    }
    EXPECT_EQ(page_->layout().twoColumns, two);
    screenshot(std::string("settings_first_frame_") + size.name);
  }
}

// Beside the navigation rail, in the default, the narrowest wide and the
// smallest window, the page with every card (the developer card too) fits
// and its texts are whole: no label cut with an ellipsis and no word broken
// between two lines (the developer tiles share a third of the right column).
TEST_F(SettingsPageTest, FitsEveryWindowBesideTheRail) {
  show(1280);
  // The developer card is missing by default, so the gesture brings it in first; without it the
  // sizes would be checked on a page with one card less.
  auto* about = dynamic_cast<AboutCard*>(page_->card(K::about));
  ASSERT_NE(about, nullptr);
  for (int tap = 0; tap < 7; ++tap) {
    about->versionTapped();
  }
  settleLayout();
  ASSERT_NE(page_->card(K::developer), nullptr);
  // 970 wide gives the page the narrowest width of its two columns.
  std::vector<test::FitSize> sizes(std::begin(test::kFitSizes), std::end(test::kFitSizes));
  // Inserted as the second size, so the page is checked at its limit too and not only at the
  // standard sizes.
  sizes.insert(sizes.begin() + 1, test::FitSize{900 + test::kRailWidth, 600, "970x600"});
  test::expectFitsEverySize(
      *window_,
      [&] {
        // Runs after each change of size, so the two label checks are made at every one of them
        // and not only at the last.
        settleLayout();
        EXPECT_EQ(test::ellipsizedLabels(*page_), std::vector<std::string>{});
        EXPECT_EQ(test::wordsBrokenInside(*page_), std::vector<std::string>{});
      },
      [&](const test::FitSize& size) { screenshot(std::string("fit_settings_") + size.name); },
      sizes);
}

// Every switch and drop-down of the page reads as its row's title (the
// description after it), and toggling a switch from the keyboard leaves the
// focus on the switch made again with its card: a second Space toggles back.
TEST_F(SettingsPageTest, SwitchesAndDropDownsReadAsTheirRowsAndKeepTheFocusWhenToggled) {
  show(1280);
  // The inbox is turned on so that its card shows the retention dropdown, one of the controls
  // checked below.
  auto& inbox =
      static_cast<test::FakeInboxSettings&>(container_.read(inboxSettingsProvider.notifier()));
  inbox.setEnabled(true);
  settleLayout();
  // Key presses go to the focused window, so the test takes the focus before it sends the first
  // one.
  test::giveKeyboardFocus(*window_);
  // An empty `title` stands for a control whose exact words are not fixed here; it must still have
  // a name and be tied to the label that gives it.
  struct Row {
    K card;
    const char* control;
    const char* title;
  };
  const Row rows[] = {
      {K::appearance, "appearance-compact", "Ícones de pagamento compactos"},
      {K::performance, "performance-low-end", "Modo de baixo desempenho"},
      {K::audioNotification, "audio-enabled", "Notificação sonora"},
      {K::inboxSettings, "inbox-retention", ""},
  };
  for (const Row& row : rows) {
    auto* card = dynamic_cast<SettingsCard*>(page_->card(row.card));
    ASSERT_NE(card, nullptr) << row.control;
    Gtk::Widget* control = card->find(row.control);
    ASSERT_NE(control, nullptr) << row.control;
    const std::string name = test::accessibleName(*control);
    if (*row.title != '\0') {
      EXPECT_EQ(name, row.title) << row.control;
    }
    EXPECT_FALSE(name.empty()) << row.control;
    // Having the right name is not enough: it must come through the relation to the title's label,
    // so that the two cannot drift apart.
    EXPECT_EQ(test::labelledBy(*control), name) << row.control << ": related to its title";
  }
  // The sun and the moon of "Aparência" are the two choices of the theme,
  // told in words, the stored one selected.
  auto* appearance = dynamic_cast<SettingsCard*>(page_->card(K::appearance));
  ASSERT_NE(appearance, nullptr);
  auto* theme = dynamic_cast<PrimarySegmentedButton<int>*>(appearance->find("appearance-theme"));
  ASSERT_NE(theme, nullptr);
  // Read from the container instead of assumed, so the check holds whichever theme the fixture
  // starts with.
  const bool darkStored = container_.read(themeModeProvider) == ThemeMode::dark;
  const std::pair<int, const char*> segments[] = {{0, "Modo claro"}, {1, "Modo escuro"}};
  for (const auto& [index, reading] : segments) {
    Gtk::Button& segment = theme->segmentButton(index);
    EXPECT_EQ(test::accessibleName(segment), reading);
    EXPECT_EQ(segment.get_tooltip_text(), reading);
    EXPECT_EQ(test::accessibleRole(segment), "radio button") << reading;
    // True for the one segment that matches the stored theme. With dark stored, index 1 gives true
    // == true and is checked, index 0 gives false == true and is not; with light stored it is the
    // other way round.
    EXPECT_EQ(test::hasAccessibleState(segment, ATK_STATE_CHECKED), (index == 1) == darkStored)
        << reading;
  }
  // No switch or drop-down of the page is left unnamed.
  std::function<void(Gtk::Widget&)> check = [&](Gtk::Widget& widget) {
    if ((dynamic_cast<Gtk::Switch*>(&widget) != nullptr ||
         dynamic_cast<Gtk::ComboBox*>(&widget) != nullptr) &&
        widget.get_mapped()) {
      EXPECT_FALSE(test::accessibleName(widget).empty()) << widget.get_name();
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) {
        check(*child);
      }
    }
  };
  check(*page_);

  auto* card = dynamic_cast<SettingsCard*>(page_->card(K::performance));
  ASSERT_NE(card, nullptr);
  Gtk::Widget* lowEnd = card->find("performance-low-end");
  ASSERT_NE(lowEnd, nullptr);
  // The starting value is read and compared with its opposite, so the test does not depend on the
  // default.
  const bool before = container_.read(lowEndModeProvider);
  lowEnd->grab_focus();
  test::pressKey(*window_, GDK_KEY_space);
  settleLayout();
  EXPECT_EQ(container_.read(lowEndModeProvider), !before);
  // Asks the window what has the focus now. `lowEnd` belongs to the card from before the toggle
  // and must not be used after it.
  Gtk::Widget* focus = test::focusIn(*window_);
  ASSERT_NE(focus, nullptr) << "the card was made again; the focus went with it";
  EXPECT_EQ(focus->get_name(), "performance-low-end");
  EXPECT_EQ(test::accessibleName(*focus), "Modo de baixo desempenho");
  // Sent without taking the focus again: it toggles back only if the focus really moved to the new
  // switch.
  test::pressKey(*window_, GDK_KEY_space);
  settleLayout();
  EXPECT_EQ(container_.read(lowEndModeProvider), before) << "a second Space toggles back";

  // The printers card's phone printing switch as well: the card is made
  // again when it is toggled.
  auto* receive = dynamic_cast<Gtk::Switch*>(test::findNamed(*page_, "printers-receive"));
  ASSERT_NE(receive, nullptr);
  EXPECT_EQ(test::accessibleName(*receive), "Receber impressões do celular");
  EXPECT_EQ(test::labelledBy(*receive), "Receber impressões do celular");
  const bool receiving = receive->get_active();
  receive->grab_focus();
  test::pressKey(*window_, GDK_KEY_space);
  settleLayout();
  // The cast also checks the kind of widget: focus that had jumped to something other than a
  // switch would give null and stop the test here.
  auto* toggled = dynamic_cast<Gtk::Switch*>(test::focusIn(*window_));
  ASSERT_NE(toggled, nullptr) << "the focus went with the old switch";
  EXPECT_EQ(toggled->get_name(), "printers-receive");
  EXPECT_NE(toggled->get_active(), receiving);
  test::pressKey(*window_, GDK_KEY_space);
  settleLayout();
  // The second toggle makes the card again as well, so the switch has to be fetched once more
  // before its state is read.
  toggled = dynamic_cast<Gtk::Switch*>(test::focusIn(*window_));
  ASSERT_NE(toggled, nullptr);
  EXPECT_EQ(toggled->get_active(), receiving) << "a second Space toggles back";
}

}  // namespace
}  // namespace settings_page_test
}  // namespace pdv
