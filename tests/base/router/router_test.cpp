/*
 * Tests a router that turns a requested location into stacks of pages, passing redirects first and
 * then the exit guards of pages that would be left. The fixture builds a route tree with sign-in
 * pages at the root and a shell of four branches, each with its own stack. Redirects read the gate
 * and guards read allowExit through the fixture, so a test steers the router by setting these
 * before it navigates. Navigation returns a task, which the helpers run to completion on the main
 * loop.
 */
#include "base/router/router.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/router/location.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace router_test {
namespace {

using test::pumpPending;
using test::runToCompletion;

// A small gate in the shape of the application's: signed-out operators are
// kept on the sign-in pages, signed-in ones are kept off them.
struct Gate {
  // Redirects read these flags when they are evaluated. Changing one moves nothing by itself: it
  // takes a navigation or a refresh.
  bool signedIn = false;
  bool inboxEnabled = false;
};

Route leaf(std::string path, RouteRedirect redirect = {}) {
  Route route;
  route.path = std::move(path);
  route.redirect = std::move(redirect);
  return route;
}

class RouterTest : public ::testing::Test {
 protected:
  // The closures capture the fixture, so a router made from this must not outlive it. Routes and
  // branches are copied as they are added, so each has to be complete before it goes into its
  // parent.
  RouterConfig config() {
    RouterConfig config;
    // Returning nullopt lets the location stand, and a string sends the router there instead. The
    // two targets, /login and /dashboard, are each accepted in the state that leads to them, so
    // this redirect cannot loop.
    config.redirect = [this](const RouterState& state) -> std::optional<std::string> {
      const bool gatePage = state.path == "/login" || state.path == "/forgot-password";
      if (!gate.signedIn) {
        return gatePage ? std::nullopt : std::optional<std::string>("/login");
      }
      return gatePage ? std::optional<std::string>("/dashboard") : std::nullopt;
    };
    // The sign-in pages sit outside the shell, so showing one leaves no branch stacks.
    config.routes.push_back(leaf("/login"));
    config.routes.push_back(leaf("/forgot-password"));

    Route shell;
    ShellBranch dashboard;
    Route dash = leaf("/dashboard");
    // A child path has no leading slash and extends its parent's, here to /dashboard/history.
    dash.routes.push_back(leaf("history"));
    dashboard.routes.push_back(dash);
    ShellBranch orders;
    // Catches the bare path only. A location with a tab, such as /orders/new/t1, is shown as
    // requested.
    orders.routes.push_back(leaf("/orders/new", [](const RouterState& state) {
      return state.path == "/orders/new" ? std::optional<std::string>("/dashboard") : std::nullopt;
    }));
    // Notes which page was asked about and gives an answer that is already complete. Tests use the
    // list to tell a guard that agreed from one that was not consulted.
    auto editorGuard = [this](const RouterState& state) {
      exitAsked.push_back(state.matchedLocation);
      return ready(allowExit);
    };
    Route tab = leaf("/orders/new/:tabId");
    tab.pageKey = "order-editor-host";
    tab.onExit = editorGuard;
    orders.routes.push_back(tab);
    Route order = leaf("/orders/:id");
    // Same key as the tab route above, so moving between the two counts as one page changing its
    // state.
    order.pageKey = "order-editor-host";
    order.onExit = editorGuard;
    orders.routes.push_back(order);
    ShellBranch settings;
    Route settingsRoute = leaf("/settings");
    // This redirect also covers the children below: /settings/printers/bluetooth/spooler ends at
    // /settings although spooler has none of its own.
    Route bluetooth =
        leaf("printers/bluetooth", [](const RouterState&) { return std::string("/settings"); });
    bluetooth.routes = {leaf("spooler"), leaf("layout")};
    settingsRoute.routes.push_back(bluetooth);
    Route layout = leaf("printers/:printerId/layout");
    layout.onExit = [this](const RouterState& state) {
      exitAsked.push_back(state.pathParameter("printerId").value_or("?"));
      return ready(allowExit);
    };
    settingsRoute.routes.push_back(layout);
    settings.routes.push_back(settingsRoute);
    ShellBranch inbox;
    inbox.routes.push_back(leaf("/inbox", [this](const RouterState&) {
      return gate.inboxEnabled ? std::nullopt : std::optional<std::string>("/dashboard");
    }));
    // The order sets the indexes used by goBranch and branchPages: 0 dashboard, 1 orders, 2
    // settings, 3 inbox.
    shell.branches = {dashboard, orders, settings, inbox};
    config.routes.push_back(shell);
    return config;
  }

  // Runs the main loop until the navigation settles. The result is false when an exit guard
  // refuses.
  bool go(Router& router, std::string location, std::any extra = {}) {
    return runToCompletion(router.go(std::move(location), std::move(extra)));
  }

  Gate gate;
  bool allowExit = true;
  std::vector<std::string> exitAsked;
};

TEST_F(RouterTest, RedirectTableDecidesEveryLocation) {
  struct Case {
    bool signedIn;
    bool inboxEnabled;
    const char* requested;
    const char* shown;
  };
  const Case cases[] = {
      {false, false, "/", "/login"},
      {false, false, "/dashboard", "/login"},
      {false, false, "/forgot-password", "/forgot-password"},
      {true, false, "/login", "/dashboard"},
      {true, false, "/orders/new", "/dashboard"},
      {true, false, "/orders/new/t1", "/orders/new/t1"},
      {true, false, "/settings/printers/bluetooth", "/settings"},
      {true, false, "/settings/printers/bluetooth/spooler", "/settings"},
      {true, false, "/inbox?c=x", "/dashboard"},
      {true, true, "/inbox?c=x", "/inbox?c=x"},
  };
  for (const auto& c : cases) {
    // Has to precede the router, whose constructor already resolves an initial location against
    // the gate.
    gate = {c.signedIn, c.inboxEnabled};
    Router router(config());
    go(router, c.requested);
    EXPECT_EQ(router.location(), c.shown) << c.requested;
    EXPECT_FALSE(router.state().error) << c.requested;
  }
}

TEST_F(RouterTest, ParametersQueryAndExtraReachThePage) {
  gate.signedIn = true;
  gate.inboxEnabled = true;
  Router router(config());
  go(router, "/orders/o-42", std::string("order record"));
  EXPECT_EQ(router.state().pathParameter("id"), "o-42");
  EXPECT_EQ(router.state().fullPath, "/orders/:id");
  EXPECT_EQ(std::any_cast<std::string>(router.state().extra), "order record");
  // Index 1 is the orders branch. The page carries the route's pageKey instead of a key made from
  // its path.
  EXPECT_EQ(router.snapshot().branchPages[1].back().key, "order-editor-host");

  // The value needs encoding because a raw "&" would end the parameter, leaving "a b" for c.
  go(router, "/inbox?c=" + Location::encodeQueryComponent("a b&c"));
  EXPECT_EQ(router.state().queryParameter("c"), "a b&c");
  EXPECT_EQ(router.state().path, "/inbox");
}

TEST_F(RouterTest, UnknownLocationIsAnErrorNotACrash) {
  gate.signedIn = true;
  Router router(config());
  go(router, "/nowhere/at/all");
  ASSERT_TRUE(router.state().error);
  EXPECT_TRUE(router.snapshot().rootPages.empty());
}

TEST_F(RouterTest, RedirectLoopIsReportedAsError) {
  RouterConfig loop;
  // /a leads to /b and /b back to /a, so no location can stand. With /a as initial location the
  // error is there right after construction.
  loop.routes = {leaf("/a", [](const RouterState&) { return std::string("/b"); }),
                 leaf("/b", [](const RouterState&) { return std::string("/a"); })};
  loop.initialLocation = "/a";
  Router router(std::move(loop));
  ASSERT_TRUE(router.state().error);
  EXPECT_NE(router.state().error->find("redirect loop"), std::string::npos);
}

TEST_F(RouterTest, RefreshReEvaluatesTheRedirect) {
  Router router(config());
  EXPECT_EQ(router.location(), "/login");
  Signal<> refresh;
  router.refreshOn(refresh);

  gate.signedIn = true;
  refresh.emit();
  // The emitted signal is followed by a pump before the result is checked, whereas the direct
  // refresh call further down shows its effect at once.
  pumpPending();
  EXPECT_EQ(router.location(), "/dashboard");

  gate.signedIn = false;
  router.refresh();
  EXPECT_EQ(router.location(), "/login");
  EXPECT_TRUE(router.snapshot().branchPages.empty()) << "signing out drops the branch stacks";
}

TEST_F(RouterTest, EachBranchKeepsItsOwnStack) {
  gate.signedIn = true;
  Router router(config());
  go(router, "/dashboard/history");
  ASSERT_EQ(router.snapshot().currentBranch, 0u);
  // Two pages: /dashboard with history on top of it.
  ASSERT_EQ(router.snapshot().branchPages[0].size(), 2u);

  go(router, "/settings");
  // push puts the layout page on top of /settings, so branch 2 now holds two pages.
  runToCompletion(router.push("/settings/printers/p1/layout"));
  EXPECT_EQ(router.snapshot().branchPages[2].size(), 2u);

  runToCompletion(router.goBranch(0));
  EXPECT_EQ(router.location(), "/dashboard/history");
  EXPECT_EQ(router.snapshot().branchPages[2].size(), 2u) << "the settings stack is kept";
  EXPECT_TRUE(exitAsked.empty()) << "switching branches leaves no page";

  runToCompletion(router.goBranch(2));
  EXPECT_EQ(router.location(), "/settings/printers/p1/layout");
  // The orders branch has no stack yet, so it opens at its first route, /orders/new, which
  // redirects to /dashboard.
  runToCompletion(router.goBranch(1));
  EXPECT_EQ(router.location(), "/dashboard") << "a branch's first route still passes the redirects";

  // Asks for the start of the branch instead of its kept stack, which leaves one page.
  runToCompletion(router.goBranch(0, /*initialLocation=*/true));
  EXPECT_EQ(router.location(), "/dashboard");
  EXPECT_EQ(router.snapshot().branchPages[0].size(), 1u);
}

TEST_F(RouterTest, ExitGuardCanRefuseAndRedirectsByTheGateSkipIt) {
  gate.signedIn = true;
  Router router(config());
  go(router, "/settings/printers/p7/layout");

  allowExit = false;
  EXPECT_TRUE(go(router, "/dashboard")) << "another branch keeps the page: it is not left";
  runToCompletion(router.goBranch(2));
  EXPECT_TRUE(exitAsked.empty());
  // Within the same branch this would take the layout page off the stack, so its guard is asked
  // and refuses, and the location stays.
  EXPECT_FALSE(go(router, "/settings"));
  EXPECT_EQ(router.location(), "/settings/printers/p7/layout");
  EXPECT_FALSE(runToCompletion(router.pop()));
  // One entry from the refused go and one from the refused pop. The branch switches before them
  // added none.
  EXPECT_EQ(exitAsked, (std::vector<std::string>{"p7", "p7"}));

  allowExit = true;
  ASSERT_EQ(router.snapshot().currentBranch, 2u);
  ASSERT_EQ(router.snapshot().branchPages[2].size(), 2u);
  EXPECT_TRUE(runToCompletion(router.pop()));
  EXPECT_EQ(router.location(), "/settings");

  go(router, "/settings/printers/p8/layout");
  allowExit = false;
  // Drops the earlier entries so that the last check covers the refresh alone.
  exitAsked.clear();
  gate.signedIn = false;
  router.refresh();
  EXPECT_EQ(router.location(), "/login") << "signing out is never held by a page";
  EXPECT_TRUE(exitAsked.empty());
}

TEST_F(RouterTest, AKeyedPageIsNotLeftWhileItsKeyStays) {
  gate.signedIn = true;
  Router router(config());
  go(router, "/orders/new/a");
  // With refusal set, any question to the guard would make the calls below return false.
  allowExit = false;
  EXPECT_TRUE(go(router, "/orders/new/b"));
  EXPECT_TRUE(go(router, "/orders/o1"));
  EXPECT_TRUE(exitAsked.empty()) << "one page whose state changes";
  EXPECT_EQ(router.location(), "/orders/o1");
}

TEST_F(RouterTest, LaterNavigationWinsOverOneWaitingForAGuard) {
  gate.signedIn = true;
  Completer<bool> answer;
  int calls = 0;
  RouterConfig cfg = config();
  Route slow = leaf("/slow");
  slow.onExit = [&answer, &calls](const RouterState&) {
    // The first question waits for the completer and later ones are granted at once, which holds
    // the first navigation open while the second starts.
    return calls++ == 0 ? answer.task() : ready(true);
  };
  cfg.routes.insert(cfg.routes.begin(), slow);
  Router router(std::move(cfg));
  go(router, "/slow");
  Task<bool> first = router.go("/dashboard");
  EXPECT_FALSE(first.isReady());
  Task<bool> second = router.go("/dashboard/history");
  // The guard agrees, yet the first navigation still reports false, because a newer one was
  // started while it waited.
  answer.complete(true);
  EXPECT_FALSE(runToCompletion(std::move(first)));
  EXPECT_TRUE(runToCompletion(std::move(second)));
  EXPECT_EQ(router.location(), "/dashboard/history");
}

TEST(LocationTest, ParsesAndNormalises) {
  // Doubled leading slashes collapse, the trailing slash and the fragment go, "+" and percent
  // escapes are decoded, and a name without "=" gets an empty value.
  auto location = Location::parse("//a/b/?x=1&y=%C3%A9+z&flag#frag");
  EXPECT_EQ(location.path, "/a/b");
  EXPECT_EQ(location.query.at("x"), "1");
  EXPECT_EQ(location.query.at("y"), "\xC3\xA9 z");
  EXPECT_EQ(location.query.at("flag"), "");
  EXPECT_EQ(Location::parse("").path, "/");
  // Malformed escapes stay as they are instead of failing.
  EXPECT_EQ(Location::decodeQueryComponent("%zz%4"), "%zz%4");
  // A space is written as %20, not "+", the slash is escaped too, and é gives two escapes for its
  // two UTF-8 bytes.
  EXPECT_EQ(Location::encodeQueryComponent("a b/é"), "a%20b%2F%C3%A9");
}

}  // namespace
}  // namespace router_test
}  // namespace pdv
