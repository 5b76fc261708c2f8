#pragma once
// The operator's session: who is signed in, for which tenant, with which
// tokens, whether the terminal works offline and which tenants the operator
// may choose from. The only code that signs in or out, renews the access
// token, restores the previous session and moves it to another tenant.
// Sign-in failures reach screens as the error state with a Portuguese text,
// never as exceptions.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/models/auth/membership.h"
#include "core/models/auth/tenant_summary.h"
#include "core/repositories/permission_repository.h"
#include "core/repositories/store_repository.h"
#include "core/repositories/tenant_repository.h"
#include "core/session/session_source.h"
#include "core/store/preferences_service.h"
#include "core/store/secure_storage_service.h"
#include "core/utils/utc_time.h"
#include "pdv/async/load_completion.h"
#include "pdv/session/auth_service.h"
#include "pdv/session/auth_status.h"
#include "pdv/session/connectivity_monitor.h"
#include "pdv/session/login_identity.h"

namespace spdlog {
class logger;
}

namespace pdv {

class AuthNotifier : public Notifier<AuthStatus> {
 public:
  static constexpr const char* kNoWorkspace = "Nenhum estabelecimento disponível para esta conta";
  static constexpr const char* kInvalidSession = "Sessão inválida. Entre novamente.";
  // An access token closer than this to its expiry is renewed first.
  static constexpr std::chrono::seconds kRenewMargin{30};
  // A stored session older than this (whole days) is checked with the
  // server before it is restored.
  static constexpr int kRestoreCheckDays = 7;

  AuthStatus build(Ref& ref) override;

  // Online sign-in up to the workspace choice or completion.
  Task<void> preAuthenticate(LoginIdentity identity, std::string password);
  // Completes the session for a workspace of the offered list (online).
  Task<void> selectPermission(std::string permissionId);
  // Tenant browsing: the first page filtered by name / the next page.
  Task<void> searchTenants(std::string query);
  Task<void> loadMorePermissions();
  // Restores the stored session at start; true when a session was restored.
  Task<bool> tryRestoreSession();
  // A valid access token, renewed when close to expiry (one renewal at a
  // time); nothing without one. Never fails for the server's sake.
  Task<std::optional<std::string>> accessToken();
  // Ends the session. With `clearStoredCredentials` the stored user, device
  // id, sign-in time, the tenant's connection activity, the tokens and the
  // password verifier are removed; without it everything stored stays.
  Task<void> logout(bool clearStoredCredentials = false);
  std::optional<SessionCredentials> getCredentials() const;
  Task<OfflineLoginResult> tryOfflineLoginWithTenants(LoginIdentity identity,
                                                      std::string password);
  Task<bool> selectOfflineTenant(std::string tenantId);
  Task<std::vector<OfflineTenant>> getOfflineTenants(std::string userId);
  Task<bool> hasOfflineCredentials();
  // Moves the session to another locally known tenant; tokens and the
  // online/offline mode stay as they were.
  Task<bool> switchTenant(std::string tenantId);
  // Whether switchTenant would find what it needs on this device (the
  // user, a permission, the tenant and at least one of its stores), so a
  // caller can check before it closes anything.
  bool canSwitchTenant(const std::string& tenantId) const;
  void clearOfflineMode();

 private:
  struct Deps;
  enum class ServerAnswer { yes, no, unknown };

  Task<std::string> deviceId();
  std::optional<AuthUser> offlineTenantUser(const std::string& tenantId) const;
  Task<void> applyTokens(TokenPair tokens);
  Task<void> renew(std::string refreshToken);
  Task<bool> beginTenantBrowsing();
  void applyTenantPage(const TenantPage& page, bool append);
  void rememberTenants(const std::vector<TenantSummary>& tenants);
  Task<void> completeTenantSession(std::string tenantId, std::string tenantName);
  Task<void> saveSession(AuthUser user);
  Task<ServerAnswer> serverAcceptsRefresh();
  Task<bool> isOnline();
  std::string translateAuthError(std::exception_ptr error, bool companyLogin = false);
  void set(AuthStatus::Changes changes);
  UtcTime now() const;

  std::shared_ptr<Deps> deps_;
  std::shared_ptr<spdlog::logger> logger_;

  std::optional<std::string> deviceId_;
  std::optional<std::string> accessToken_;
  std::optional<std::string> refreshToken_;
  std::optional<UtcTime> expiry_;
  // The renewal in flight; later callers wait for it.
  std::shared_ptr<LoadCompletion> renewal_;
  std::optional<std::string> tokenTenantId_;
  std::vector<Membership> memberships_;

  bool browsing_ = false;
  std::vector<TenantSummary> browsedTenants_;
  std::int64_t currentPage_ = 1;
  std::string searchText_;
  int requestCounter_ = 0;

  std::optional<std::string> userId_;
  std::string userName_;
  std::optional<std::string> userEmail_;
  std::optional<std::string> userUsername_;
  std::optional<LoginIdentity> identity_;
};

extern const NotifierProvider<AuthNotifier> authNotifierProvider;

}  // namespace pdv
