#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/signal.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/router/route.h"

namespace pdv {

// One page of a navigator's stack.
struct RouterPage {
  const Route* route = nullptr;
  RouterState state;
  // The page key (the route's, else the matched location).
  std::string key;
};

// Everything the view layer needs to show the current navigation.
struct RouterSnapshot {
  // The root navigator; a shell shows as one page whose route isShell().
  std::vector<RouterPage> rootPages;
  // Index of the shown branch while a shell is on top, else none.
  std::optional<std::size_t> currentBranch;
  // One stack per branch of the shell; a branch never opened is empty.
  std::vector<std::vector<RouterPage>> branchPages;
  // The topmost shown location (its error set when nothing matched).
  RouterState current;
};

struct RouterConfig {
  std::vector<Route> routes;
  std::string initialLocation = "/";
  // Runs before every navigation and on every refresh, before the routes'
  // own redirects.
  RouteRedirect redirect;
  // More redirects than this in one navigation is an error.
  int redirectLimit = 5;
};

// A router without a screen: matches locations against the route tree,
// applies the redirects, keeps the root stack and one stack per shell branch,
// and asks the exit guards of the pages a navigation would remove.
// Navigation is asynchronous only when an exit guard waits; otherwise the
// new snapshot is in place when go() returns. When two navigations overlap,
// the later one wins. UI thread only.
class Router {
 public:
  explicit Router(RouterConfig config);
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Replaces the stacks with the pages of `location`. True when it was
  // committed; false when an exit guard refused or a later navigation won.
  Task<bool> go(std::string location, std::any extra = {});
  // Puts the location's page on top of the current navigator.
  Task<bool> push(std::string location, std::any extra = {});
  // Removes the top page of the current navigator (asking its exit guard).
  Task<bool> pop();
  bool canPop() const;
  // Shows branch `index` of the current shell with the stack it kept, or
  // its initial location (also when `initialLocation` is set).
  Task<bool> goBranch(std::size_t index, bool initialLocation = false);

  // Runs the redirects again for the current location. A redirect forced
  // this way does not ask exit guards: the gate decides, not the page.
  void refresh();
  // Calls refresh() on every emission of `signal` while the router lives.
  void refreshOn(Signal<>& signal);

  const RouterSnapshot& snapshot() const { return snapshot_; }
  const RouterState& state() const { return snapshot_.current; }
  std::string location() const { return snapshot_.current.uri; }

  // Emitted after every committed change of the snapshot.
  Signal<>& changes() { return changes_; }

 private:
  struct Resolution;

  Resolution resolve(std::string location, std::any extra) const;
  bool matchRoutes(const std::vector<Route>& routes, const std::vector<std::string>& segments,
                   std::size_t at, const std::string& parentPattern, Resolution& out) const;
  RouterSnapshot plan(const Resolution& resolution, bool pushPage) const;
  Task<bool> navigate(Resolution resolution, bool pushPage, bool askGuards);
  void commit(RouterSnapshot next);

  RouterConfig config_;
  RouterSnapshot snapshot_;
  Signal<> changes_;
  std::vector<Subscription> refreshSubscriptions_;
  std::size_t generation_ = 0;
  AliveToken alive_;
};

}  // namespace pdv
