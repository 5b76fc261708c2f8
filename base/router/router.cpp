#include "base/router/router.h"

#include <algorithm>
#include <utility>

#include "base/router/location.h"

namespace pdv {

namespace {

constexpr const char* kShellPageKey = "shell";

enum class Mode { go, push, restoreBranch };

std::string joinPattern(const std::string& parent, const std::string& child) {
  std::string out = parent;
  for (const auto& segment : Location::segments(child)) {
    out += '/';
    out += segment;
  }
  return out.empty() ? std::string("/") : out;
}

std::string joinSegments(const std::vector<std::string>& segments, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += '/';
    out += segments[i];
  }
  return out.empty() ? std::string("/") : out;
}

// A keyed page stays the one page while its key does (its locations only
// change its state); any other page is its route at its location.
bool samePage(const RouterPage& a, const RouterPage& b) {
  if (!a.route->pageKey.empty()) {
    return a.key == b.key;
  }
  return a.route == b.route && a.state.matchedLocation == b.state.matchedLocation;
}

std::string canonical(const std::string& uri) {
  Location location = Location::parse(uri);
  std::string out = location.path;
  char separator = '?';
  for (const auto& [key, value] : location.query) {
    out += separator;
    out += Location::encodeQueryComponent(key);
    out += '=';
    out += Location::encodeQueryComponent(value);
    separator = '&';
  }
  return out;
}

}  // namespace

struct Router::Resolution {
  struct Step {
    const Route* route = nullptr;
    std::string matchedLocation;
    std::string fullPath;
    std::optional<std::size_t> branch;
  };
  RouterState state;
  std::vector<Step> chain;

  RouterState stateAt(std::size_t index) const {
    RouterState out = state;
    out.matchedLocation = chain[index].matchedLocation;
    out.fullPath = chain[index].fullPath;
    if (index + 1 < chain.size()) {
      // A parent page stands for its own location when it comes back on top.
      out.uri = out.matchedLocation;
      out.path = out.matchedLocation;
      out.queryParameters.clear();
    }
    return out;
  }
};

Router::Router(RouterConfig config) : config_(std::move(config)) {
  navigate(resolve(config_.initialLocation, {}), false, false).detach();
}

bool Router::matchRoutes(const std::vector<Route>& routes, const std::vector<std::string>& segments,
                         std::size_t at, const std::string& parentPattern, Resolution& out) const {
  for (const Route& route : routes) {
    if (route.isShell()) {
      out.chain.push_back({&route, joinSegments(segments, at), parentPattern, std::nullopt});
      const std::size_t shellIndex = out.chain.size() - 1;
      for (std::size_t b = 0; b < route.branches.size(); ++b) {
        if (matchRoutes(route.branches[b].routes, segments, at, parentPattern, out)) {
          out.chain[shellIndex].branch = b;
          return true;
        }
      }
      out.chain.pop_back();
      continue;
    }
    const auto pattern = Location::segments(route.path);
    if (at + pattern.size() > segments.size()) {
      continue;
    }
    auto saved = out.state.pathParameters;
    bool matches = true;
    for (std::size_t i = 0; i < pattern.size() && matches; ++i) {
      const std::string& part = pattern[i];
      if (part.size() > 1 && part[0] == ':') {
        out.state.pathParameters[part.substr(1)] = segments[at + i];
      } else {
        matches = part == segments[at + i];
      }
    }
    if (matches) {
      const std::size_t next = at + pattern.size();
      const std::string fullPath = joinPattern(parentPattern, route.path);
      out.chain.push_back({&route, joinSegments(segments, next), fullPath, std::nullopt});
      if (next == segments.size() || matchRoutes(route.routes, segments, next, fullPath, out)) {
        return true;
      }
      out.chain.pop_back();
    }
    out.state.pathParameters = std::move(saved);
  }
  return false;
}

Router::Resolution Router::resolve(std::string location, std::any extra) const {
  std::vector<std::string> seen;
  for (int hops = 0;; ++hops) {
    Resolution resolution;
    const Location parsed = Location::parse(location);
    resolution.state.uri = location;
    resolution.state.path = parsed.path;
    resolution.state.matchedLocation = parsed.path;
    resolution.state.queryParameters = parsed.query;
    resolution.state.extra = extra;
    const auto segments = Location::segments(parsed.path);
    if (!matchRoutes(config_.routes, segments, 0, "", resolution)) {
      resolution.chain.clear();
      resolution.state.pathParameters.clear();
      resolution.state.error = "no route for " + parsed.path;
    } else {
      resolution.state.fullPath = resolution.chain.back().fullPath;
    }

    std::optional<std::string> target;
    if (config_.redirect) {
      target = config_.redirect(resolution.state);
    }
    for (std::size_t i = 0; !target && i < resolution.chain.size(); ++i) {
      if (const auto& redirect = resolution.chain[i].route->redirect) {
        target = redirect(resolution.stateAt(i));
      }
    }
    if (!target || canonical(*target) == canonical(location)) {
      return resolution;
    }
    seen.push_back(canonical(location));
    if (hops + 1 > config_.redirectLimit ||
        std::find(seen.begin(), seen.end(), canonical(*target)) != seen.end()) {
      Resolution failure;
      failure.state.uri = *target;
      failure.state.path = Location::parse(*target).path;
      failure.state.error = "redirect loop at " + *target;
      return failure;
    }
    location = *target;
  }
}

RouterSnapshot Router::plan(const Resolution& resolution, bool pushPage) const {
  RouterSnapshot next = snapshot_;
  next.current = resolution.state;
  if (resolution.state.error) {
    next.rootPages.clear();
    next.currentBranch.reset();
    next.branchPages.clear();
    return next;
  }

  std::vector<RouterPage> root;
  std::vector<RouterPage> branch;
  const Route* shell = nullptr;
  std::optional<std::size_t> branchIndex;
  for (std::size_t i = 0; i < resolution.chain.size(); ++i) {
    const auto& step = resolution.chain[i];
    RouterPage page{step.route, resolution.stateAt(i), step.route->pageKey};
    if (step.route->isShell()) {
      page.key = kShellPageKey;
      shell = step.route;
      branchIndex = step.branch;
      root.push_back(std::move(page));
      continue;
    }
    if (page.key.empty()) {
      page.key = step.matchedLocation;
    }
    (shell ? branch : root).push_back(std::move(page));
  }

  const bool shellShown = !snapshot_.rootPages.empty() && snapshot_.rootPages.back().route == shell;
  if (shell && (!shellShown || snapshot_.branchPages.size() != shell->branches.size())) {
    next.branchPages.assign(shell->branches.size(), {});
  }
  if (!shell) {
    next.branchPages.clear();
    next.currentBranch.reset();
  }

  if (pushPage && !(shell && !shellShown)) {
    if (shell) {
      next.branchPages[*branchIndex].push_back(std::move(branch.back()));
      next.currentBranch = branchIndex;
    } else {
      next.rootPages.push_back(std::move(root.back()));
    }
    return next;
  }
  next.rootPages = std::move(root);
  if (shell) {
    next.branchPages[*branchIndex] = std::move(branch);
    next.currentBranch = branchIndex;
  }
  return next;
}

Task<bool> Router::navigate(Resolution resolution, bool pushPage, bool askGuards) {
  const std::size_t generation = ++generation_;
  RouterSnapshot next = plan(resolution, pushPage);
  if (askGuards) {
    std::vector<const RouterPage*> leaving;
    auto collect = [&leaving](const std::vector<RouterPage>& before,
                              const std::vector<RouterPage>* after) {
      for (auto it = before.rbegin(); it != before.rend(); ++it) {
        const bool kept = after && std::any_of(after->begin(), after->end(),
                                               [&](const auto& p) { return samePage(p, *it); });
        if (!kept && it->route->onExit) {
          leaving.push_back(&*it);
        }
      }
    };
    for (std::size_t b = 0; b < snapshot_.branchPages.size(); ++b) {
      collect(snapshot_.branchPages[b],
              b < next.branchPages.size() ? &next.branchPages[b] : nullptr);
    }
    collect(snapshot_.rootPages, &next.rootPages);
    // Copies: the snapshot may change while a guard waits.
    std::vector<std::pair<RouteExitGuard, RouterState>> guards;
    for (const RouterPage* page : leaving) {
      guards.emplace_back(page->route->onExit, page->state);
    }
    for (auto& [guard, state] : guards) {
      Task<bool> answer = guard(state);
      const bool allowed = co_await guarded(std::move(answer), alive_.guard());
      if (!allowed || generation != generation_) {
        co_return false;
      }
    }
  }
  if (generation != generation_) {
    co_return false;
  }
  commit(std::move(next));
  co_return true;
}

void Router::commit(RouterSnapshot next) {
  snapshot_ = std::move(next);
  changes_.emit();
}

Task<bool> Router::go(std::string location, std::any extra) {
  return navigate(resolve(std::move(location), std::move(extra)), false, true);
}

Task<bool> Router::push(std::string location, std::any extra) {
  return navigate(resolve(std::move(location), std::move(extra)), true, true);
}

bool Router::canPop() const {
  if (snapshot_.currentBranch && snapshot_.branchPages[*snapshot_.currentBranch].size() > 1) {
    return true;
  }
  return snapshot_.rootPages.size() > 1;
}

Task<bool> Router::pop() {
  if (!canPop()) {
    co_return false;
  }
  const std::size_t generation = ++generation_;
  RouterSnapshot next = snapshot_;
  std::vector<RouterPage>* stack = &next.rootPages;
  if (next.currentBranch && next.branchPages[*next.currentBranch].size() > 1 &&
      next.rootPages.back().route->isShell()) {
    stack = &next.branchPages[*next.currentBranch];
  }
  RouterPage leaving = std::move(stack->back());
  stack->pop_back();
  if (leaving.route->onExit) {
    Task<bool> answer = leaving.route->onExit(leaving.state);
    const bool allowed = co_await guarded(std::move(answer), alive_.guard());
    if (!allowed || generation != generation_) {
      co_return false;
    }
  }
  if (next.rootPages.back().route->isShell() && next.currentBranch) {
    next.current = next.branchPages[*next.currentBranch].back().state;
  } else {
    next.current = next.rootPages.back().state;
    if (!next.rootPages.back().route->isShell()) {
      next.currentBranch.reset();
    }
  }
  commit(std::move(next));
  co_return true;
}

Task<bool> Router::goBranch(std::size_t index, bool initialLocation) {
  if (snapshot_.rootPages.empty() || !snapshot_.rootPages.back().route->isShell()) {
    co_return false;
  }
  const Route* shell = snapshot_.rootPages.back().route;
  if (index >= shell->branches.size()) {
    co_return false;
  }
  const auto& kept = snapshot_.branchPages[index];
  if (initialLocation || kept.empty()) {
    const ShellBranch& branch = shell->branches[index];
    std::string target = !branch.initialLocation.empty() ? branch.initialLocation
                         : branch.routes.empty()         ? std::string("/")
                                                         : branch.routes.front().path;
    co_return co_await go(std::move(target));
  }
  const RouterState top = kept.back().state;
  Resolution resolution = resolve(top.uri, top.extra);
  if (canonical(resolution.state.uri) != canonical(top.uri)) {
    co_return co_await go(resolution.state.uri, resolution.state.extra);
  }
  // The branch comes back with the stack it kept; nothing leaves.
  ++generation_;
  RouterSnapshot next = snapshot_;
  next.currentBranch = index;
  next.current = top;
  commit(std::move(next));
  co_return true;
}

void Router::refresh() {
  const RouterState current = snapshot_.current;
  const bool inShell = snapshot_.currentBranch.has_value();
  Resolution resolution = resolve(current.uri, current.extra);
  if (inShell && canonical(resolution.state.uri) == canonical(current.uri) &&
      !resolution.state.error) {
    // Same place: keep the stacks (pushed pages included), show the fresh state.
    ++generation_;
    RouterSnapshot next = snapshot_;
    next.current = resolution.state;
    commit(std::move(next));
    return;
  }
  navigate(std::move(resolution), false, false).detach();
}

void Router::refreshOn(Signal<>& signal) {
  refreshSubscriptions_.push_back(signal.listen([this] { refresh(); }));
}

}  // namespace pdv
