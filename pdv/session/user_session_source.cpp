/*
 * Answers the core's session questions by reading the session notifier from the container on each
 * call; the last tenant id comes from the preferences instead.
 */
#include "pdv/session/user_session_source.h"

#include "core/providers/core_providers.h"
#include "core/session/last_tenant_id.h"
#include "pdv/session/auth_notifier.h"

namespace pdv {

// Only the address is kept, so the container must outlive this source.
UserSessionSource::UserSessionSource(ProviderContainer& container) : container_(&container) {}

Task<std::optional<std::string>> UserSessionSource::accessToken() {
  return container_->read(authNotifierProvider.notifier()).accessToken();
}

std::optional<SessionCredentials> UserSessionSource::getCredentials() {
  return container_->read(authNotifierProvider.notifier()).getCredentials();
}

Task<std::optional<std::string>> UserSessionSource::lastTenantId() {
  std::shared_ptr<PreferencesService> preferences = container_->read(preferencesServiceProvider);
  return ready(lastTenantIdFromPreferences(*preferences));
}

Task<void> UserSessionSource::tryRestoreSession() {
  // The bool is awaited and dropped because the interface returns Task<void>; callers see only
  // that the attempt has ended.
  Task<bool> restoring = container_->read(authNotifierProvider.notifier()).tryRestoreSession();
  co_await std::move(restoring);
}

Task<void> UserSessionSource::onSocketAuthRejected() {
  return container_->read(authNotifierProvider.notifier()).logout(true);
}

}  // namespace pdv
