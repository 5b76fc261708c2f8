#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"

namespace pdv {

// The device and tenant the sync connection signs in with.
struct SessionCredentials {
  std::string deviceId;
  std::string tenantId;
};

// What the core needs to know about the signed-in session, without
// depending on the application's sign-in code. The application binds its
// own implementation (over its authentication state); tests bind fakes.
class SessionSource {
 public:
  virtual ~SessionSource() = default;

  // A valid access token (refreshed when about to expire), or nothing.
  virtual Task<std::optional<std::string>> accessToken() = 0;
  // Nothing when not signed in.
  virtual std::optional<SessionCredentials> getCredentials() = 0;
  // The tenant of the last user signed in on this terminal, or nothing.
  virtual Task<std::optional<std::string>> lastTenantId() = 0;
  // Restores the stored session at start.
  virtual Task<void> tryRestoreSession() = 0;
  // The sync server refused the session's credentials.
  virtual Task<void> onSocketAuthRejected() = 0;
};

}  // namespace pdv
