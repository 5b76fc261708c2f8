/*
 * Decides where the sign-in gate sends the operator, as a pure function of the gate's state and
 * the requested path. gateRedirect tests its conditions in order and the first match wins:
 * sign-in, workspace choice, missing stores, store choice, then sync.
 */
#include "pdv/router/gate_state.h"

#include <array>

namespace pdv {

namespace {

constexpr std::array<std::string_view, 5> kGateLocations = {
    "/login", "/forgot-password", "/workspace-selection", "/sync", "/no-stores"};

// Returning nothing when already on the target prevents a redirect to the same page.
std::optional<std::string> keepOn(std::string_view path, std::string_view target) {
  return path == target ? std::nullopt : std::optional<std::string>(target);
}

}  // namespace

bool GateState::signInInProgress() const {
  return authState == AuthState::selectingTenant || authState == AuthState::authenticating ||
         authState == AuthState::connectingSync;
}

bool GateState::storeResolved() const {
  return storeCount == 0 || storeCount == 1 || hasActiveStore;
}

bool isGateLocation(std::string_view path) {
  for (auto location : kGateLocations) {
    if (location == path) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> gateRedirect(const GateState& s, bool gateSyncReady,
                                        std::string_view path) {
  if (!s.isAuthenticated && !s.signInInProgress()) {
    if (path == "/login" || path == "/forgot-password") {
      return std::nullopt;
    }
    return std::string("/login");
  }
  if (s.authState == AuthState::selectingTenant && s.hasPermissions) {
    return keepOn(path, "/workspace-selection");
  }
  if (s.isAuthenticated && s.storeCount == 0) {
    return keepOn(path, "/no-stores");
  }
  if (s.isAuthenticated && s.storeCount >= 2 && !s.hasActiveStore) {
    return keepOn(path, "/workspace-selection");
  }
  // Sign-in is still under way here, so the operator stays put.
  if (!s.isAuthenticated) {
    return std::nullopt;
  }
  if (!gateSyncReady && !s.isOfflineMode) {
    return keepOn(path, "/sync");
  }
  // The gate is open: "/sync" leads to "/dashboard", while "/orders/7" stays.
  return isGateLocation(path) ? std::optional<std::string>("/dashboard") : std::nullopt;
}

}  // namespace pdv
