/*
 * Checks the routing gate in three parts. The redirect decision is called directly with a state, a
 * sync flag and a path, so it needs no container. The gate object is then driven through a
 * provider container whose overrides read local variables, which a test changes and then
 * invalidates. The last part compares the built route strings.
 */
#include <gtest/gtest.h>

#include "pdv/router/gate_state.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/router/router_gate.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace gate_redirect_test {
namespace {

// Describes a signed-in user with permissions. Store count and active store are set separately, so
// signedIn(3) means three stores with none chosen. syncReady keeps its default until a test sets
// it.
GateState signedIn(int stores, bool active = false) {
  GateState s;
  s.isAuthenticated = true;
  s.authState = AuthState::authenticated;
  s.hasPermissions = true;
  s.storeCount = stores;
  s.hasActiveStore = active;
  return s;
}

TEST(GateRedirectTest, TableOfRows) {
  GateState signedOut;
  GateState authenticating;
  authenticating.authState = AuthState::authenticating;
  GateState selecting;
  selecting.authState = AuthState::selectingTenant;
  selecting.hasPermissions = true;
  // Differs from the state above in one flag, so the two tenant-choice rows show what permissions
  // alone change.
  GateState selectingNoPermissions = selecting;
  selectingNoPermissions.hasPermissions = false;
  GateState offline = signedIn(1);
  offline.isOfflineMode = true;

  struct Case {
    const char* name;
    GateState state;
    bool syncReady;
    const char* path;
    std::optional<std::string> expected;
  };
  // An expected nullopt means the path is left alone. With one store and no sync, /dashboard goes
  // to /sync, while /sync itself gives nullopt; otherwise the gate would redirect to its own page
  // again.
  const Case cases[] = {
      {"signed out at root", signedOut, false, "/", "/login"},
      {"signed out may recover", signedOut, false, "/forgot-password", std::nullopt},
      {"signed out on board", signedOut, false, "/dashboard", "/login"},
      {"authenticating stays anywhere", authenticating, false, "/dashboard", std::nullopt},
      {"tenant choice", selecting, false, "/login", "/workspace-selection"},
      {"tenant choice without permissions stays", selectingNoPermissions, false, "/login",
       std::nullopt},
      {"no stores", signedIn(0), true, "/dashboard", "/no-stores"},
      {"three stores none chosen", signedIn(3), true, "/dashboard", "/workspace-selection"},
      {"one store before sync", signedIn(1), false, "/dashboard", "/sync"},
      {"one store on sync", signedIn(1), false, "/sync", std::nullopt},
      {"sync ready leaves gate", signedIn(1), true, "/sync", "/dashboard"},
      {"chosen store ready stays", signedIn(3, true), true, "/tables", std::nullopt},
      {"offline skips sync", offline, false, "/login", "/dashboard"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gateRedirect(c.state, c.syncReady, c.path), c.expected) << c.name;
  }
}

TEST(RouterGateTest, ReadinessIsLatchedUntilSignOut) {
  GateState ready = signedIn(1);
  ready.syncReady = true;
  GateState lost = signedIn(1);
  GateState current;
  bool celebrated = false;
  // The overrides capture the locals by reference, so a new value is seen only after its provider
  // is invalidated and read again.
  ProviderContainer container(
      {overrideWith(gateStateProvider, [&](Ref&) { return current; }),
       overrideWith(syncCelebrationFinishedProvider, [&](Ref&) { return celebrated; })});
  RouterGate gate(container);
  auto set = [&](GateState next) {
    current = next;
    container.invalidate(gateStateProvider);
  };
  set(ready);
  EXPECT_FALSE(gate.syncReady()) << "the celebration still plays";
  celebrated = true;
  container.invalidate(syncCelebrationFinishedProvider);
  EXPECT_TRUE(gate.syncReady());
  set(lost);
  EXPECT_TRUE(gate.syncReady()) << "a lost connection keeps the board";
  set(GateState{});
  // A default state is signed out, which releases the latch that the lost connection above left in
  // place.
  EXPECT_FALSE(gate.syncReadyLatched());
}

TEST(PdvRouterTest, BuildsPaths) {
  ProviderContainer container;
  // The space in the id must come out percent-encoded as %20.
  EXPECT_EQ(PdvRoutes::inboxConversation("a b"), "/inbox?c=a%20b");
  EXPECT_EQ(PdvRoutes::orderNew("t1"), "/orders/new/t1");
  EXPECT_EQ(PdvRoutes::printerComanda("p"), "/settings/printers/p/layout");
  // This container has no overrides, and reading the router without one throws.
  EXPECT_THROW(container.read(appRouterProvider), std::logic_error);
}

}  // namespace
}  // namespace gate_redirect_test
}  // namespace pdv
