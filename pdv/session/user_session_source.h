#pragma once

#include <memory>

#include "base/providers/providers.h"
#include "core/session/session_source.h"

namespace pdv {

// The application's session source for the core: forwards to the session
// state machine; a rejected socket authentication signs out with the stored
// credentials cleared.
class UserSessionSource final : public SessionSource {
 public:
  explicit UserSessionSource(ProviderContainer& container);

  Task<std::optional<std::string>> accessToken() override;
  std::optional<SessionCredentials> getCredentials() override;
  Task<std::optional<std::string>> lastTenantId() override;
  Task<void> tryRestoreSession() override;
  Task<void> onSocketAuthRejected() override;

 private:
  ProviderContainer* container_;
};

}  // namespace pdv
