#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/router/router_state.h"

namespace pdv {

struct Route;

// One branch of a stateful shell: its routes and the location shown when
// the branch is first opened (default: the first route's path).
struct ShellBranch {
  std::vector<Route> routes;
  std::string initialLocation;
};

// A redirect answers the location to go to instead, or nothing to stay.
using RouteRedirect = std::function<std::optional<std::string>(const RouterState&)>;
// An exit guard answers whether the page may be left.
using RouteExitGuard = std::function<Task<bool>(const RouterState&)>;

// A node of the route tree. Top-level paths start with "/", child paths are
// relative ("history", "printers/:printerId/layout"); ":name" segments are
// path parameters. A route with branches is a stateful shell: its path is
// unused and each branch keeps its own page stack.
struct Route {
  std::string path;
  // Pages with the same key are one page whose state changes; empty: the
  // matched location is the key.
  std::string pageKey;
  bool noTransition = false;
  // Applies to this route and every location below it.
  RouteRedirect redirect;
  RouteExitGuard onExit;
  // What the view layer builds for this route; opaque to the router.
  std::any page;
  std::vector<Route> routes;
  std::vector<ShellBranch> branches;

  bool isShell() const { return !branches.empty(); }
};

}  // namespace pdv
