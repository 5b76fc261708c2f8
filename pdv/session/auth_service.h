#pragma once
// The client of the sign-in REST API: signs an operator in, renews and
// re-scopes the session's tokens, lists the tenants an operator may browse
// and the stores of a tenant, and asks for and confirms a password reset.
// It keeps no session state; the session state machine owns the tokens.
//
// A reply outside 200-299 raises AuthException with the operation's English
// label (for the log), the status and the server's message when it has one.
// Network failures (NetworkException, the 60 s limit included) and replies
// that are not a JSON object reach the caller unchanged. Tokens are never
// logged.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/auth/auth_user.h"
#include "core/models/auth/login_result.h"
#include "core/models/auth/tenant_page.h"
#include "core/models/auth/token_pair.h"
#include "core/net/http_client.h"
#include "pdv/session/login_identity.h"

namespace pdv {

class AuthService {
 public:
  static constexpr std::chrono::milliseconds kTimeout{60000};
  static constexpr int kStoreLimit = 120;
  static constexpr int kTenantPageSize = 60;

  // `apiBaseUrl` carries no trailing slash: paths are appended to it.
  AuthService(std::string apiBaseUrl, std::shared_ptr<HttpClient> http);
  virtual ~AuthService() = default;

  // POST /auth/login; failure label "Login failed".
  virtual Task<LoginResult> login(LoginIdentity identity, std::string password);
  // POST /auth/refresh; "Token refresh failed".
  virtual Task<TokenPair> refresh(std::string refreshToken);
  // POST /auth/switch; "Tenant switch failed".
  virtual Task<TokenPair> switchTenant(std::string refreshToken, std::string tenantId);
  // GET /users/me/permissions (the tenant's item), else GET /stores;
  // "Failed to load stores".
  virtual Task<std::vector<AuthStore>> getMyStores(std::string accessToken, std::string tenantId);
  // GET /tenants; a blank name means no filter; "Failed to load tenants".
  virtual Task<TenantPage> getReachableTenants(std::string accessToken, std::int64_t page = 1,
                                               std::optional<std::string> name = std::nullopt);
  // POST /auth/forgot-password; "Password recovery request failed".
  virtual Task<void> requestPasswordRecovery(std::string email);
  // POST /auth/reset-password; "Password reset failed".
  virtual Task<void> confirmPasswordReset(std::string newPassword, std::string token);

  const std::string& apiBaseUrl() const { return apiBaseUrl_; }

 private:
  std::string apiBaseUrl_;
  std::shared_ptr<HttpClient> http_;
};

// Converts a store list of a reply ("items" of /stores or "stores" of a
// permission item): elements without a text "id" are skipped, a repeated id
// renames the first store in its place.
std::vector<AuthStore> storesFromJsonList(const boost::json::value* list);

// The application's one AuthService, over the configuration's REST address.
extern const Provider<std::shared_ptr<AuthService>> authServiceProvider;

}  // namespace pdv
