#pragma once

namespace pdv {

// The phase of the operator's session.
enum class AuthState {
  initial,
  preAuthenticating,
  selectingTenant,
  authenticating,
  connectingSync,
  authenticated,
  error,
};

}  // namespace pdv
