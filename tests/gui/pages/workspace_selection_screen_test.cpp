/*
 * Drives the company and store selection screen, and the screen for an account without stores, in
 * a window. The selection cases put an AuthStatus into the fixture's auth first, then open the
 * screen on a list of workspaces and click or type. What follows is read from three places: the
 * calls listed in `actions_`, the toasts, and the screen's own getters. Where a choice must
 * succeed or fail, the outcome is set on `actions_` before the click.
 */
#include "pdv/pages/workspace/workspace_selection_screen.h"

#include <algorithm>

#include "pdv/pages/workspace/no_stores_screen.h"
#include "tests/gui/support/gate_fixture.h"

namespace pdv {
namespace workspace_selection_screen_test {
namespace {

using Step = WorkspaceSelectionScreen::Step;

// The permission's id differs from the tenant's on purpose: "t2" gives "perm-t2", so the recorded
// calls tell which of the two was sent.
AuthPermission workspace(const std::string& id, const std::string& name) {
  return AuthPermission{"perm-" + id, id, name};
}

// The tenant's name is fixed whatever `tenantId` is, so only the id and the stores tell two users
// apart.
AuthUser user(const std::string& tenantId, std::vector<AuthStore> stores) {
  AuthUser user;
  user.id = "u1";
  user.name = "Ana";
  user.tenant = AuthTenant{tenantId, "Pizzaria Centro", ""};
  user.stores = std::move(stores);
  return user;
}

// Matches a whole text, not a part of one.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class WorkspaceSelectionScreenTest : public test::GateFixture {
 protected:
  // Each call replaces `screen_` and destroys the screen before it, so a reference from an earlier
  // call must not be used after the next one.
  WorkspaceSelectionScreen& open(std::vector<AuthPermission> workspaces, bool storeStep = false,
                                 int width = 1280) {
    screen_ = std::make_unique<WorkspaceSelectionScreen>(container_, time_, std::move(workspaces),
                                                         storeStep);
    showInWindow(*screen_, width, 800);
    settle();
    return *screen_;
  }
  // Builds a fresh status each time, so no flag carries over from an earlier call. It also works
  // on a screen that is already open.
  void offer(std::vector<AuthPermission> workspaces, bool browsing = false) {
    AuthStatus status;
    status.state = AuthState::selectingTenant;
    status.permissions = std::move(workspaces);
    status.tenantBrowsing = browsing;
    auth().put(status);
  }

  // Destroyed before the base fixture's members, so the container and clock handed to the screen
  // outlive it.
  std::unique_ptr<WorkspaceSelectionScreen> screen_;
};

TEST_F(WorkspaceSelectionScreenTest, WideFrom800PixelsWithWorkspaces) {
  const std::vector<AuthPermission> two{workspace("t1", "Pizzaria Centro"),
                                        workspace("t2", "Hamburgueria Sul")};
  offer(two);
  // 799 and 800 are the two sides of the limit; the list is the same, so the width alone decides.
  EXPECT_FALSE(open(two, false, 799).wideLayout());
  EXPECT_EQ(screen_->titleLabel().get_text(), "Selecione a empresa");
  auto& wide = open(two, false, 800);
  EXPECT_TRUE(wide.wideLayout());
  EXPECT_EQ(wide.titleLabel().get_text(), "") << "the wide layout has no title";
  EXPECT_TRUE(contains(wide.shownTexts(), "Selecione uma empresa para ver as lojas"));
  EXPECT_EQ(wide.tenantCards().size(), 2u);
  EXPECT_EQ(unresolvedIcons(wide), std::vector<std::string>{}) << "no broken-image glyphs";
  screenshot("workspace_selection");
}

TEST_F(WorkspaceSelectionScreenTest, StoreStepFlagShowsTheStoresAtOnce) {
  AuthStatus status;
  status.state = AuthState::authenticated;
  status.user = user("t1", {{"s1", "Loja Centro"}, {"s2", "Loja Norte"}});
  auth().put(status);
  // The window has the default 1280 pixels, so the narrow layout below comes from the empty list,
  // not from the width.
  auto& screen = open({}, true);
  EXPECT_EQ(screen.step(), Step::store);
  EXPECT_FALSE(screen.wideLayout()) << "an empty workspace list is narrow";
  EXPECT_EQ(screen.titleLabel().get_text(), "Selecione a loja");
  ASSERT_EQ(screen.storeCards().size(), 2u);
  EXPECT_EQ(unresolvedIcons(screen), std::vector<std::string>{}) << "no broken-image glyphs";
  screenshot("workspace_store_step");
  // The second card, so a screen that sent the first store whatever was clicked would fail.
  screen.storeCards()[1]->clicked();
  settle();
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"setStore s2"}));
}

TEST_F(WorkspaceSelectionScreenTest, TypingSearchesOnce350MsAfterTheLastKey) {
  const std::vector<AuthPermission> one{workspace("t1", "Pizzaria Centro")};
  offer(one, false);
  auto& hidden = open(one);
  EXPECT_FALSE(hidden.searchShown()) << "no search field without tenant browsing";
  // The open screen has to pick up the new status; it is not built again.
  offer(one, true);
  settle();
  auto& screen = *screen_;
  ASSERT_TRUE(screen.searchShown());
  // Keys fall at 0, 100 and 200 ms and the loop ends at 300 ms, when the last key is only 100 ms
  // old.
  for (const char* text : {"p", "pi", "piz"}) {
    screen.searchEntry().set_text(text);
    advance(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(actions_->calls.empty());
  // Now the last key is 400 ms old, past the 350. Had each key kept its own timer, "p" and "pi"
  // would be in the list too.
  advance(std::chrono::milliseconds(300));
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"searchTenants piz"}));
  screen.searchEntry().set_text("pizza");
  screen.searchEntry().activate();
  // Longer than the 350 ms delay, so a timer left over from `set_text` would have added a third
  // call.
  advance(std::chrono::milliseconds(400));
  EXPECT_EQ(actions_->calls.back(), "searchTenants pizza");
  EXPECT_EQ(actions_->calls.size(), 2u) << "submitting cancels the pending search";
}

TEST_F(WorkspaceSelectionScreenTest, LoadMoreOnlyOnline) {
  const std::vector<AuthPermission> one{workspace("t1", "Pizzaria Centro")};
  AuthStatus status;
  status.state = AuthState::selectingTenant;
  status.permissions = one;
  status.hasMorePermissions = true;
  auth().put(status);
  auto& screen = open(one);
  ASSERT_NE(screen.loadMoreButton(), nullptr);
  screen.loadMoreButton()->clicked();
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"loadMorePermissions"}));
  // `hasMorePermissions` is still true in this status, so being offline is what removes the
  // button.
  status.isOfflineMode = true;
  auth().put(status);
  settle();
  EXPECT_EQ(screen.loadMoreButton(), nullptr) << "offline loads no pages";
  EXPECT_NE(screen.offlineChip(), nullptr);
}

TEST_F(WorkspaceSelectionScreenTest, TenantWithOneStoreSelectsItAndKeepsLoading) {
  const std::vector<AuthPermission> two{workspace("t1", "Pizzaria Centro"),
                                        workspace("t2", "Hamburgueria Sul")};
  offer(two);
  AuthStatus after;
  after.state = AuthState::authenticated;
  after.permissions = two;
  after.user = user("t2", {{"s9", "Loja Única"}});
  // Set before the click: this is the session the choice ends in. Its user has a single store,
  // which is why `setStore s9` follows below without a click on a store.
  actions_->afterSelect = after;
  auto& screen = open(two);
  screen.tenantCards()[1]->clicked();
  settle();
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"selectPermission perm-t2", "setStore s9"}));
  EXPECT_TRUE(screen.busy()) << "the loading view stays until the gate moves on";
  EXPECT_TRUE(contains(screen.shownTexts(), "Carregando..."));
}

TEST_F(WorkspaceSelectionScreenTest, FailedChoiceShowsTheSessionErrorAndClearsTheSelection) {
  const std::vector<AuthPermission> two{workspace("t1", "Pizzaria Centro"),
                                        workspace("t2", "Hamburgueria Sul")};
  offer(two);
  AuthStatus failed;
  failed.state = AuthState::error;
  failed.permissions = two;
  failed.error = "Não foi possível conectar ao servidor";
  // The failed session keeps both workspaces, and its `error` is the text expected in the toast.
  actions_->afterSelect = failed;
  auto& screen = open(two);
  screen.tenantCards()[0]->clicked();
  settle();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Não foi possível conectar ao servidor"}));
  EXPECT_FALSE(screen.selectedWorkspace().has_value());
  EXPECT_FALSE(screen.busy());
}

TEST_F(WorkspaceSelectionScreenTest, OfflineChoiceWithoutLocalData) {
  const std::vector<AuthPermission> one{workspace("t1", "Pizzaria Centro")};
  AuthStatus status;
  status.state = AuthState::selectingTenant;
  status.permissions = one;
  status.isOfflineMode = true;
  auth().put(status);
  // The local lookup finds nothing. Offline the choice goes by tenant id, "t1", not by "perm-t1",
  // and the status holds no error text, unlike the failed choice above.
  actions_->offlineTenantFound = false;
  auto& screen = open(one);
  screen.tenantCards()[0]->clicked();
  settle();
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"selectOfflineTenant t1"}));
  EXPECT_EQ(toastTexts(),
            (std::vector<std::string>{"Dados offline não encontrados para esta empresa"}));
}

TEST_F(WorkspaceSelectionScreenTest, NoStoresScreenSignsOut) {
  // A local screen rather than `screen_`, because `open` only builds the selection screen; it
  // needs no status put first.
  NoStoresScreen screen(container_);
  showInWindow(screen);
  screenshot("no_stores");
  screen.exitButton().clicked();
  settle();
  EXPECT_EQ(actions_->calls, (std::vector<std::string>{"logout"}));
}

}  // namespace
}  // namespace workspace_selection_screen_test
}  // namespace pdv
