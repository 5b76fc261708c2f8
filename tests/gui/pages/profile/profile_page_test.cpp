// The profile page in a real window over a session the test sets: its
// cards in one or two columns, the store switch, a company switch that
// cannot succeed (nothing is closed), one that fails half-way (the store
// and the connection come back), and "Sair" asking first.
#include "pdv/pages/profile/profile_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/time/virtual_time.h"
#include "core/sync/sync_providers.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/session/profile_session_actions.h"
#include "pdv/session/profile_texts.h"
#include "pdv/session/session_providers.h"
#include "tests/gui/shell/chrome_fixture.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/pdv/fiscal/unwritable_kept_notes.h"
#include "tests/support/temp_home.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {
namespace profile_page_test {
namespace {

// Writes each call down as one string in `calls`, so a test compares names, arguments and order in
// a single check. Apart from setStore and clearStore, which also move the fake store, the
// operations change nothing outside this object.
class RecordingProfileActions : public ProfileSessionActions {
 public:
  std::vector<std::string> calls;
  // The two flags fail a company switch at different points: `switchable` refuses it before
  // anything is closed, `switchSucceeds` lets the session close and then makes the switch itself
  // answer false.
  bool switchable = true;
  bool switchSucceeds = true;
  // Borrowed, not owned. It is null until the ProfilePageTest constructor sets it, and setStore
  // and clearStore use it without a check, so they must not run before that.
  test::FakeActiveStore* store = nullptr;

  bool canSwitchTenant(const std::string& tenantId) override {
    calls.push_back("canSwitch " + tenantId);
    return switchable;
  }
  Task<bool> switchTenant(std::string tenantId) override {
    calls.push_back("switch " + tenantId);
    return ready(switchSucceeds);
  }
  Task<void> disconnect() override {
    calls.push_back("disconnect");
    return ready();
  }
  Task<void> reconnect() override {
    calls.push_back("reconnect");
    return ready();
  }
  // Puts the store in the fake as well as recording it: without the put, the page would go on
  // showing the earlier store as the active one after a switch.
  Task<void> setStore(AuthStore s) override {
    calls.push_back("setStore " + s.id);
    store->put(s);
    return ready();
  }
  // Leaves the fake with no active store. In a failed company switch this is the gap that a later
  // setStore has to fill again.
  Task<void> clearStore() override {
    calls.push_back("clearStore");
    store->put(std::nullopt);
    return ready();
  }
  Task<void> logout() override {
    calls.push_back("logout");
    return ready();
  }
};

// Kept apart from the fixture so that it can be a base class: bases are built before the derived
// class's members, and the overrides given to ChromeFixture need these objects already made.
struct ProfileActionsHolder {
  std::shared_ptr<RecordingProfileActions> profileActions_ =
      std::make_shared<RecordingProfileActions>();
  // Signed notes kept aside, in a folder a file stands in for: whatever is
  // kept there lives only in memory.
  test::TempHome notesHome_;
  // The declaration order counts here: `notesFolder_` is built from `notesHome_`, and `keptNotes_`
  // from both `notesTime_` and `notesFolder_`. Moving one of them below its user would hand over
  // an object not yet constructed.
  VirtualTime notesTime_;
  std::filesystem::path notesFolder_ = notesHome_.path() / "kept_notes";
  std::shared_ptr<FiscalUnqueuedNotes> keptNotes_ =
      test::notesWithoutTheirFolder(notesTime_, notesFolder_);
};

// ProfileActionsHolder must stay the first base. ChromeFixture's constructor arguments read
// `profileActions_` and `keptNotes_`, which would not exist yet if the bases were swapped.
class ProfilePageTest : protected ProfileActionsHolder, public test::ChromeFixture {
 protected:
  ProfilePageTest()
      : ChromeFixture({
            overrideWithValue(profileSessionActionsProvider,
                              std::shared_ptr<ProfileSessionActions>(profileActions_)),
            overrideWithValue(fiscalUnqueuedNotesProvider, keptNotes_),
            test::followState(pendingSyncCountStreamProvider,
                              [](const test::ChromeState& s) { return s.health.pending; }),
            overrideWith(userAvailableTenantsProvider,
                         [](Ref&) {
                           // The two companies differ on purpose: the first lists two stores and
                           // the second none, which gives the "2 lojas" and "0 lojas" that the
                           // tenants card must show.
                           std::vector<OfflineTenant> tenants{
                               {"perm-1", "tenant-1", "Cantina Ltda", {"s-1", "s-2"}},
                               {"perm-2", "tenant-2", "Padaria Sol", {}},
                           };
                           return StreamSource<std::vector<OfflineTenant>>(
                               std::make_shared<Value<std::vector<OfflineTenant>>>(tenants));
                         }),
            overrideWith(currentUserGroupsProvider,
                         [](Ref&) {
                           // One group with both roles and apps, so that the groups card has
                           // something to put under each of its two headings.
                           GroupModel group;
                           group.id = "g-1";
                           group.name = "Gerentes";
                           group.roles = {"orders.cancel", "cashier.close"};
                           group.apps = {"pdv"};
                           return StreamSource<std::vector<GroupModel>>(
                               std::make_shared<Value<std::vector<GroupModel>>>(
                                   std::vector<GroupModel>{group}));
                         }),
        }) {
    // Set in the body because activeStore() belongs to ChromeFixture, whose construction is
    // finished only here.
    profileActions_->store = &activeStore();
  }

  // Puts the signed-in user and the active store in place before the page is made, so the page is
  // built over a complete session. Values that a test wants there from the start, such as the
  // pending count, are set before this call.
  void showProfile(int width) {
    AuthStatus status;
    status.state = AuthState::authenticated;
    AuthUser user;
    user.id = "u-1";
    // Two spaces between the names and an accented first letter: the initials must still come out
    // as "ÉL". The user gets no e-mail, so the identity card falls back to the user name.
    user.name = "Érica  Lima";
    user.username = "erica";
    user.tenant = AuthTenant{"tenant-1", "Cantina Ltda", "tenant-1"};
    user.stores = {AuthStore{"s-1", "Loja Centro"}, AuthStore{"s-2", "Loja Praia"}};
    status.user = user;
    auth().put(status);
    // The active store is one of the two the user may open, which leaves "s-2" as the store that
    // can be switched to.
    activeStore().put(AuthStore{"s-1", "Loja Centro"});
    theme_ = std::make_unique<ThemeController>(container_);
    page_ = Gtk::make_managed<ProfilePage>(container_);
    showHosted(*page_);
    window_->resize(width, 800);
    settleLayout();
  }
  // Settles several times, because what one pass handles, such as a resize or a changed provider,
  // can leave more work for the next one.
  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      settle();
    }
  }
  static bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Answers the open confirmation with its confirm button.
  void confirmTopDialog() {
    // Nothing on top means the dialog did not open. An ASSERT in this helper leaves only the
    // helper: the test is marked as failed but runs on.
    Gtk::Widget* top = host_->topmost();
    ASSERT_NE(top, nullptr);
    std::vector<Gtk::Button*> buttons;
    // A std::function rather than a plain lambda, since the walk calls itself by name for each
    // child.
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
      if (auto* b = dynamic_cast<Gtk::Button*>(&w)) {
        buttons.push_back(b);
      }
      if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : c->get_children()) {
          walk(*child);
        }
      }
    };
    walk(*top);
    ASSERT_FALSE(buttons.empty());
    // Buttons are collected in tree order and the last one is pressed, so this relies on the
    // confirm button coming after the cancel button in the dialog.
    buttons.back()->clicked();
    settleLayout();
  }
  // Collects the text of every label in the top overlay, in tree order. With nothing open the list
  // is empty, so a check for a text fails instead of crashing.
  std::vector<std::string> dialogTexts() {
    std::vector<std::string> out;
    if (Gtk::Widget* top = host_->topmost()) {
      std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
        if (auto* l = dynamic_cast<Gtk::Label*>(&w)) {
          out.push_back(l->get_text());
        }
        if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
          for (Gtk::Widget* child : c->get_children()) {
            walk(*child);
          }
        }
      };
      walk(*top);
    }
    return out;
  }

  // Held by the fixture so that the controller lives on after showProfile returns, while the page
  // is still on screen.
  std::unique_ptr<ThemeController> theme_;
  // Made with Gtk::make_managed, so the container it is put in owns it; the fixture must not
  // delete it.
  ProfilePage* page_ = nullptr;
};

TEST_F(ProfilePageTest, CardsInTwoColumnsFrom900PixelsAndTheStoreSwitch) {
  // 900 is the narrowest width with two columns; the same test goes to 899 further down to check
  // the other side of the limit.
  showProfile(900);
  EXPECT_TRUE(page_->twoColumns());
  const auto identity = page_->cardTexts("identity");
  EXPECT_TRUE(has(identity, "ÉL"));
  EXPECT_TRUE(has(identity, "erica"));  // no e-mail: the user name
  const auto tenants = page_->cardTexts("tenants");
  EXPECT_TRUE(has(tenants, "2 lojas"));
  EXPECT_TRUE(has(tenants, "0 lojas"));
  EXPECT_TRUE(has(tenants, "Ativa"));
  // The user is signed in to tenant-1, so that company has no switch button; only the other one
  // can be switched to.
  EXPECT_EQ(page_->tenantSwitch("tenant-1"), nullptr);
  ASSERT_NE(page_->tenantSwitch("tenant-2"), nullptr);
  EXPECT_TRUE(has(page_->cardTexts("stores"), "Lojas que este usuário pode acessar."));
  const auto groups = page_->cardTexts("groups");
  EXPECT_TRUE(has(groups, "PERMISSÕES"));
  EXPECT_TRUE(has(groups, "cashier.close"));
  EXPECT_TRUE(has(groups, "APLICATIVOS"));
  EXPECT_TRUE(has(page_->cardTexts("session"), "Online"));
  // Groups stand right of the stores card.
  EXPECT_GT(page_->card("groups")->get_allocation().get_x(),
            page_->card("stores")->get_allocation().get_x());
  screenshot("profile_page_900");

  // The button exists because "s-1" is the active store. It is looked up again after the click,
  // since the press changes which store has one.
  ASSERT_NE(page_->storeSwitch("s-2"), nullptr);
  page_->storeSwitch("s-2")->clicked();
  settleLayout();
  // The whole list is compared, so this also proves that a store switch neither disconnects nor
  // goes through the company switch.
  EXPECT_EQ(profileActions_->calls, std::vector<std::string>{"setStore s-2"});
  // The buttons have changed places: "s-2" is now active and has none, while "s-1" can be chosen
  // again.
  EXPECT_EQ(page_->storeSwitch("s-2"), nullptr);
  EXPECT_NE(page_->storeSwitch("s-1"), nullptr);

  // One pixel less puts the cards under each other, and the groups card then starts at the same x
  // as the stores card instead of to its right.
  window_->resize(899, 800);
  settleLayout();
  EXPECT_FALSE(page_->twoColumns());
  EXPECT_EQ(page_->card("groups")->get_allocation().get_x(),
            page_->card("stores")->get_allocation().get_x());
  screenshot("profile_page_899");
}

TEST_F(ProfilePageTest, ACompanySwitchChecksFirstAndPutsTheSessionBackWhenItFails) {
  showProfile(1280);
  // With this flag false the page learns from canSwitchTenant that the company cannot be opened,
  // before it has closed anything.
  profileActions_->switchable = false;
  page_->switchTo({"perm-2", "tenant-2", "Padaria Sol", {}});
  settleLayout();
  EXPECT_TRUE(has(dialogTexts(), "Trocar de empresa?"));
  confirmTopDialog();
  // Nothing was closed for a company this device cannot open.
  EXPECT_EQ(profileActions_->calls, std::vector<std::string>{"canSwitch tenant-2"});
  // Checked first because back() on an empty list is undefined behaviour.
  ASSERT_FALSE(container_.read(toastProvider).empty());
  EXPECT_EQ(container_.read(toastProvider).back().message,
            "Não foi possível trocar para Padaria Sol.");

  // Empties the record of the refused attempt, so that the list compared below holds the second
  // attempt alone.
  profileActions_->calls.clear();
  profileActions_->switchable = true;
  profileActions_->switchSucceeds = false;
  page_->switchTo({"perm-2", "tenant-2", "Padaria Sol", {}});
  settleLayout();
  confirmTopDialog();
  // The order is the point: the check comes first, the connection and the store are closed before
  // the switch, and once the switch answers false the old store is put back before the connection
  // returns.
  EXPECT_EQ(profileActions_->calls,
            (std::vector<std::string>{"canSwitch tenant-2", "disconnect", "clearStore",
                                      "switch tenant-2", "setStore s-1", "reconnect"}));
  // Checks the state as well as the calls: clearStore had emptied the active store, so "s-1" is
  // there only because it was put back.
  EXPECT_EQ(container_.read(activeStoreNotifierProvider)->id, "s-1");
}

TEST_F(ProfilePageTest, SairAsksWithTheChangesStillWaiting) {
  // Set before the page is shown, so that the question already counts these three changes when it
  // opens.
  chrome().update([](test::ChromeState& s) { s.health.pending = 3; });
  showProfile(1280);
  page_->logoutButton().clicked();
  settleLayout();
  // Opening the question must do nothing by itself; the session is touched only after the answer.
  EXPECT_TRUE(profileActions_->calls.empty());
  const auto texts = dialogTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("3 alterações ainda não foram enviadas") != std::string::npos &&
           t.find("conectado à internet") != std::string::npos;
  }));
  screenshot("profile_page_logout");
  confirmTopDialog();
  // The connection is closed before the sign-out, and both happen only after the confirmation.
  EXPECT_EQ(profileActions_->calls, (std::vector<std::string>{"disconnect", "logout"}));
}

// A signed note nobody could write yet is lost if the application closes
// after the sign-out: "Sair" says so first, and the operator, answering with
// the mouse, may stay or still leave.
TEST_F(ProfilePageTest, SairWarnsOfANoteHeldOnlyInMemory) {
  // keep() answering false is what the test needs: the folder did not take the note, so it is held
  // in memory and counted as 1 in the texts below.
  ASSERT_FALSE(keptNotes_->keep(test::refusedContingencyNote(100)));
  chrome().update([](test::ChromeState& s) { s.health.pending = 2; });
  showProfile(1280);

  // Finds the button by its widget name instead of its place in the tree, as the test needs both
  // answers, and presses its middle with the pointer instead of emitting clicked().
  auto pressNamed = [this](const std::string& name) {
    Gtk::Widget* top = host_->topmost();
    ASSERT_NE(top, nullptr);
    Gtk::Button* found = nullptr;
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
      if (auto* b = dynamic_cast<Gtk::Button*>(&w); b && w.get_name() == name) {
        found = b;
      }
      if (auto* c = dynamic_cast<Gtk::Container*>(&w)) {
        for (Gtk::Widget* child : c->get_children()) {
          walk(*child);
        }
      }
    };
    walk(*top);
    ASSERT_NE(found, nullptr) << name;
    pointAt(*found, found->get_allocated_width() / 2, found->get_allocated_height() / 2, true);
    settleLayout();
  };
  Gtk::Button& sair = page_->logoutButton();
  // Cancel goes first because confirming signs out. The second round then also proves that "Sair"
  // still works after a cancelled question.
  for (const char* answer : {"confirm-cancel", "confirm-ok"}) {
    SCOPED_TRACE(answer);
    pointAt(sair, sair.get_allocated_width() / 2, sair.get_allocated_height() / 2, true);
    settleLayout();
    const auto texts = dialogTexts();
    // Both counts reach the message: 2 changes waiting and 1 note held only in memory.
    EXPECT_TRUE(has(texts, profileLogoutMessage(2, 1)));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
      return t.starts_with(fiscalNotesOnlyInMemoryText(1) + " Depois de sair, não feche") &&
             t.find("2 alterações ainda não foram enviadas") != std::string::npos;
    }));
    EXPECT_TRUE(has(texts, "Sair mesmo assim"));
    // The warning makes this question longer than usual, so its labels are checked for cut texts
    // and for words split over two lines.
    EXPECT_TRUE(test::ellipsizedLabels(*host_->topmost()).empty());
    EXPECT_TRUE(test::wordsBrokenInside(*host_->topmost()).empty());
    if (std::string(answer) == "confirm-cancel") {
      screenshot("profile_page_logout_unsaved_fiscal_note");
    }
    pressNamed(answer);
    if (std::string(answer) == "confirm-cancel") {
      // Staying must leave the session exactly as it was, without even a disconnect.
      EXPECT_TRUE(profileActions_->calls.empty());
    }
  }
  // The list was never cleared between the rounds, so these two calls come from the confirmed
  // answer alone.
  EXPECT_EQ(profileActions_->calls, (std::vector<std::string>{"disconnect", "logout"}));
}

// Beside the navigation rail the profile fits the default, the narrowest
// wide and the smallest window.
TEST_F(ProfilePageTest, FitsEveryWindowBesideTheRail) {
  showProfile(1280);
  // The first callback lets the page settle at each size before it is measured, the second keeps a
  // picture named after that size.
  test::expectFitsEverySize(
      *window_, [&] { settleLayout(); },
      [&](const test::FitSize& size) { screenshot(std::string("fit_profile_") + size.name); });
}

}  // namespace
}  // namespace profile_page_test
}  // namespace pdv
