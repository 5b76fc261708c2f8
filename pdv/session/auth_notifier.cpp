/*
 * Signs a user in online or offline, restores a saved session and signs out, publishing progress
 * as an AuthStatus. Online, preAuthenticate() obtains tokens, settles on a tenant from memberships
 * or paged browsing, and ends in completeTenantSession(), which fetches the stores and saves the
 * session before publishing it. Offline, the saved record and password verifier are checked and
 * the user is rebuilt from cached repositories. Both paths share the identity members and
 * saveSession(), which writes only if deviceId_ is set. Token renewal runs through accessToken(),
 * and a renewal refused with 401 leads to logout().
 */
#include "pdv/session/auth_notifier.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/json/parse.hpp>

#include "base/crypto/uuid.h"
#include "base/error_text.h"
#include "core/exceptions/auth_exception.h"
#include "core/exceptions/storage_exception.h"
#include "core/logging/logger.h"
#include "core/logging/login_error_log.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/permission_repository.h"
#include "core/repositories/store_repository.h"
#include "core/repositories/tenant_repository.h"
#include "core/utils/auth_error_message.h"
#include "core/utils/text_utils.h"
#include "pdv/location/error_type_name.h"

namespace pdv {

namespace {

constexpr const char* kAuthLogger = "Auth";

// Rethrows the pointer, since an exception_ptr gives no direct access to what it holds. Something
// not derived from std::exception becomes "unknown".
std::string typeNameOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return errorTypeName(e);
  } catch (...) {
    return "unknown";
  }
}

// A missing key and a value of another type, such as a number under "email", both come back as
// nullopt, so callers need no type check of their own.
std::optional<std::string> textField(const boost::json::object& json, std::string_view key) {
  const boost::json::value* value = json.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->get_string());
}

// Turns a provider that was not overridden into null, so the notifier can be built without it.
// Other exceptions from the read still propagate.
template <class T>
std::shared_ptr<T> readOptional(Ref& ref, const Provider<std::shared_ptr<T>>& provider) {
  try {
    return ref.read(provider);
  } catch (const ProviderNotOverriddenError&) {
    return nullptr;
  }
}

}  // namespace

// Services read in build() and shared by pointer. Coroutines copy the pointer into a local, which
// keeps the services alive across their awaits even if build() replaces deps_ meanwhile.
struct AuthNotifier::Deps {
  std::shared_ptr<AuthService> authService;
  std::shared_ptr<PermissionRepository> permissionRepo;
  std::shared_ptr<TenantRepository> tenantRepo;
  std::shared_ptr<StoreRepository> storeRepo;
  std::shared_ptr<SecureStorageService> secure;
  std::shared_ptr<PreferencesService> preferences;
  std::shared_ptr<Clock> clock;
  std::shared_ptr<ConnectivityMonitor> connectivity;
  std::shared_ptr<LogPersistenceService> logPersistence;
  std::string apiBaseUrl;

  // Moves the failure for a missing provider from build() to the first use, as a logic_error
  // instead of a null dereference. secrets() does the same for secure storage.
  PreferencesService& prefs() const {
    if (!preferences) {
      throw std::logic_error("AuthNotifier needs preferencesServiceProvider");
    }
    return *preferences;
  }
  SecureStorageService& secrets() const {
    if (!secure) {
      throw std::logic_error("AuthNotifier needs secureStorageServiceProvider");
    }
    return *secure;
  }
};

AuthStatus AuthNotifier::build(Ref& ref) {
  deps_ = std::make_shared<Deps>();
  deps_->authService = ref.read(authServiceProvider);
  deps_->permissionRepo = ref.read(permissionRepositoryProvider);
  deps_->tenantRepo = ref.read(tenantRepositoryProvider);
  deps_->storeRepo = ref.read(storeRepositoryProvider);
  deps_->secure = readOptional(ref, secureStorageServiceProvider);
  deps_->preferences = readOptional(ref, preferencesServiceProvider);
  deps_->clock = ref.read(clockProvider);
  deps_->connectivity = ref.read(connectivityMonitorProvider);
  deps_->logPersistence = ref.read(logPersistenceServiceProvider);
  deps_->apiBaseUrl = ref.read(appConfigProvider).syncConfig.apiBaseUrl;
  logger_ = createLogger(kAuthLogger);
  return AuthStatus{};
}

// Callers name just the fields they change; copyWith() derives the next status from the current
// one.
void AuthNotifier::set(AuthStatus::Changes changes) {
  setState(state().copyWith(std::move(changes)));
}

// Floors to whole microseconds, so 10:00:00.1234567 becomes 10:00:00.123456. Token expiry and last
// login time are both taken from here and so share one precision.
UtcTime AuthNotifier::now() const {
  return std::chrono::floor<std::chrono::microseconds>(deps_->clock->nowUtc());
}

// ---- Device id and tokens ----

Task<std::string> AuthNotifier::deviceId() {
  std::shared_ptr<Deps> deps = deps_;
  std::optional<std::string> stored = deps->prefs().getDeviceId();
  // A stored id that does not parse as a UUID is treated like a missing one: a new id is generated
  // and saved over it. Either way deviceId_ ends up set, which saveSession() and getCredentials()
  // depend on.
  if (stored && parseUuid(*stored)) {
    deviceId_ = *stored;
    co_return *stored;
  }
  std::string fresh = uuidV4();
  deps->prefs().saveDeviceId(fresh);
  deviceId_ = fresh;
  co_return fresh;
}

Task<void> AuthNotifier::applyTokens(TokenPair tokens) {
  std::shared_ptr<Deps> deps = deps_;
  // Memory is updated before storage, so the new pair is in use even if saving it throws.
  // expiresIn counts seconds from now: 3600 received at 10:00:00 gives an expiry_ of 11:00:00.
  accessToken_ = tokens.accessToken;
  refreshToken_ = tokens.refreshToken;
  expiry_ = now() + std::chrono::seconds(tokens.expiresIn);
  Task<void> save = deps->secrets().saveTokens(tokens.accessToken, expiry_, tokens.refreshToken);
  co_await guarded(std::move(save), aliveGuard());
}

// Fills missing members from secure storage, then returns the token as it is or renews it first. A
// failed refresh is not an error here: the result is the old token, or nullopt when none is held
// or a 401 cleared the session.
Task<std::optional<std::string>> AuthNotifier::accessToken() {
  std::shared_ptr<Deps> deps = deps_;
  if (!accessToken_) {
    Task<std::optional<std::string>> read = deps->secrets().getAccessToken();
    accessToken_ = co_await guarded(std::move(read), aliveGuard());
  }
  if (!refreshToken_) {
    Task<std::optional<std::string>> read = deps->secrets().getRefreshToken();
    refreshToken_ = co_await guarded(std::move(read), aliveGuard());
  }
  if (!expiry_) {
    Task<std::optional<UtcTime>> read = deps->secrets().getTokenExpiry();
    expiry_ = co_await guarded(std::move(read), aliveGuard());
  }
  // A token without a known expiry is used as it is. Otherwise it must outlast the margin: if that
  // were 60 seconds, a token expiring at 12:00:00 would still be returned at 11:59:00 and renewed
  // just after.
  if (accessToken_ && (!expiry_ || now() <= *expiry_ - kRenewMargin)) {
    co_return accessToken_;
  }
  if (refreshToken_) {
    // One renewal at a time: a caller that finds renewal_ set waits for it and then returns
    // whatever accessToken_ holds, so the same refresh token is not sent twice at once.
    if (renewal_) {
      std::shared_ptr<LoadCompletion> inFlight = renewal_;
      co_await guarded(inFlight->wait(), aliveGuard());
    } else {
      auto flight = std::make_shared<LoadCompletion>();
      // Stored before renew() starts, because another call can enter accessToken() while this one
      // is suspended.
      renewal_ = flight;
      Task<void> renewing = renew(*refreshToken_);
      co_await guarded(std::move(renewing), aliveGuard());
      // Cleared before complete(), so a waiter that resumes finds no renewal in progress.
      if (renewal_ == flight) {
        renewal_.reset();
      }
      flight->complete();
    }
  }
  co_return accessToken_;
}

// Refresh failures other than cancellation and a 401 are only logged: a network error or a status
// such as 500 leaves the current tokens in place. A 401 means the refresh token itself is refused,
// so the session ends and its stored credentials go too.
Task<void> AuthNotifier::renew(std::string refreshToken) {
  std::shared_ptr<Deps> deps = deps_;
  try {
    Task<TokenPair> refreshing = deps->authService->refresh(std::move(refreshToken));
    TokenPair tokens = co_await guarded(std::move(refreshing), aliveGuard());
    Task<void> apply = applyTokens(std::move(tokens));
    co_await guarded(std::move(apply), aliveGuard());
    co_return;
  } catch (const TaskCancelled&) {
    throw;
  } catch (const AuthException& e) {
    if (e.statusCode() == 401) {
      logger_->warn("Refresh token rejected (401); clearing session");
    } else {
      logger_->warn("Token refresh failed; using existing token: {}", e.what());
      co_return;
    }
  } catch (const std::exception& e) {
    logger_->warn("Token refresh failed; using existing token: {}", errorTypeName(e));
    co_return;
  }
  // Reached only after a 401. It stands outside the handler because C++ does not allow co_await
  // inside a catch block.
  Task<void> out = logout(true);
  co_await guarded(std::move(out), aliveGuard());
}

// ---- Online sign-in ----

std::string AuthNotifier::translateAuthError(std::exception_ptr error, bool companyLogin) {
  // The full error text goes to the persisted log, when there is one, while the plain logger gets
  // the type name. The returned string is what callers put into the status as its error.
  const std::string type = typeNameOf(error);
  if (deps_->logPersistence) {
    deps_->logPersistence->addStructuredEvent(errorText(error), "Auth flow failed: " + type);
  }
  LoginErrorLog::write(error, {}, *deps_->clock);
  logger_->error("Auth flow failed: {}", type);
  return authErrorMessage(error, companyLogin, deps_->apiBaseUrl);
}

// Signs in, stores tokens and password verifier, then picks the tenant: a single usable membership
// is selected at once, several are offered, and with none it tries tenant browsing and finally the
// tenant named in the login result. From preAuthenticating on, failures other than cancellation
// end in the error state instead of reaching the caller.
Task<void> AuthNotifier::preAuthenticate(LoginIdentity identity, std::string password) {
  std::shared_ptr<Deps> deps = deps_;
  // A failure to get the device id reaches the caller.
  Task<std::string> device = deviceId();
  co_await guarded(std::move(device), aliveGuard());
  set({.state = AuthState::preAuthenticating});
  const bool companyLogin = identity.isCompany();
  std::exception_ptr failure;
  try {
    Task<LoginResult> signingIn = deps->authService->login(identity, password);
    LoginResult result = co_await guarded(std::move(signingIn), aliveGuard());
    Task<void> apply = applyTokens(result.tokens);
    co_await guarded(std::move(apply), aliveGuard());
    // Records which tenant the new tokens are for, so completeTenantSession() can skip the switch
    // when that tenant is chosen.
    tokenTenantId_ = result.tenantId;
    memberships_ = result.memberships;
    userId_ = result.id;
    userName_ = result.name;
    userEmail_ = result.email;
    userUsername_ = result.username;
    identity_ = identity;
    // Saved only once the server has accepted the password, since tryOfflineLoginWithTenants()
    // later relies on this verifier without a server.
    Task<void> verifier = deps->secrets().savePasswordVerifier(std::move(password));
    co_await guarded(std::move(verifier), aliveGuard());

    std::vector<AuthPermission> workspaces;
    for (const Membership& membership : memberships_) {
      // Memberships that yield no permission or an empty tenant id are dropped before counting. Of
      // three memberships, one with an empty tenant id, two remain and the user is asked to
      // choose.
      if (auto permission = AuthPermission::fromMembership(membership);
          permission && !permission->tenantId.empty()) {
        workspaces.push_back(std::move(*permission));
      }
    }
    if (workspaces.size() == 1) {
      Task<void> select = selectPermission(workspaces.front().permissionId);
      co_await guarded(std::move(select), aliveGuard());
      co_return;
    }
    if (workspaces.size() > 1) {
      set({.state = AuthState::selectingTenant, .permissions = std::move(workspaces)});
      co_return;
    }
    // True means browsing has taken over, by offering a list or by selecting its only tenant. That
    // holds even if the selection ended in the error state, so nothing here may overwrite the
    // status.
    Task<bool> browse = beginTenantBrowsing();
    if (co_await guarded(std::move(browse), aliveGuard())) {
      co_return;
    }
    if (!result.tenantId || result.tenantId->empty()) {
      set({.state = AuthState::error, .error = std::string(kNoWorkspace)});
      co_return;
    }
    set({.state = AuthState::authenticating});
    // Only the tenant's id is passed on this path, so the session's user gets an empty tenant
    // name.
    Task<void> complete = completeTenantSession(*result.tenantId, "");
    co_await guarded(std::move(complete), aliveGuard());
    co_return;
  } catch (const TaskCancelled&) {
    // Has to come before catch (...), or a cancelled sign-in would be published as a failed one.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  set({.state = AuthState::error, .error = translateAuthError(failure, companyLogin)});
}

// Returns false when there is no token, the fetch fails or the page is empty, which leaves the
// caller to fall back on the tenant from the login result.
Task<bool> AuthNotifier::beginTenantBrowsing() {
  std::shared_ptr<Deps> deps = deps_;
  if (!accessToken_) {
    co_return false;
  }
  TenantPage page;
  try {
    Task<TenantPage> fetch = deps->authService->getReachableTenants(*accessToken_, 1);
    page = co_await guarded(std::move(fetch), aliveGuard());
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    logger_->warn("Tenant browsing failed; using the auto-scoped tenant: {}", errorTypeName(e));
    co_return false;
  }
  if (page.items.empty()) {
    co_return false;
  }
  browsing_ = true;
  // A lone tenant is taken without asking only if no further page exists; one item with hasMore()
  // still shows the list.
  if (page.items.size() > 1 || page.hasMore()) {
    applyTenantPage(page, false);
    set({.state = AuthState::selectingTenant});
    co_return true;
  }
  // selectPermission() looks the id up in memberships_, so the tenant has to be added there first.
  rememberTenants(page.items);
  Task<void> select = selectPermission(page.items.front().id);
  co_await guarded(std::move(select), aliveGuard());
  co_return true;
}

// Rebuilds the whole permission list from browsedTenants_ on each call. If page 1 brought 20
// tenants and page 2 is appended with 5, the list holds 25, currentPage_ is 2 and
// hasMorePermissions follows page 2.
void AuthNotifier::applyTenantPage(const TenantPage& page, bool append) {
  if (append) {
    browsedTenants_.insert(browsedTenants_.end(), page.items.begin(), page.items.end());
  } else {
    browsedTenants_ = page.items;
  }
  currentPage_ = page.page;
  rememberTenants(page.items);
  std::vector<AuthPermission> workspaces;
  workspaces.reserve(browsedTenants_.size());
  for (const TenantSummary& tenant : browsedTenants_) {
    workspaces.push_back(AuthPermission::fromTenantSummary(tenant));
  }
  set({.permissions = std::move(workspaces),
       .permissionsLoading = false,
       .hasMorePermissions = page.hasMore(),
       .tenantBrowsing = true});
}

void AuthNotifier::rememberTenants(const std::vector<TenantSummary>& tenants) {
  for (const TenantSummary& tenant : tenants) {
    const bool known =
        std::any_of(memberships_.begin(), memberships_.end(),
                    [&](const Membership& m) { return m.permissionId == tenant.id; });
    if (!known) {
      // The tenant's id doubles as the permission id. Entries are added once and outlive later
      // searches, so a tenant from an earlier result can still be selected.
      memberships_.push_back(Membership{tenant.id, tenant.id, tenant.name});
    }
  }
}

// Replaces the list with the first page for the trimmed query and keeps that text for
// loadMorePermissions(). Does nothing until beginTenantBrowsing() has found tenants.
Task<void> AuthNotifier::searchTenants(std::string query) {
  std::shared_ptr<Deps> deps = deps_;
  if (!browsing_ || !accessToken_) {
    co_return;
  }
  searchText_ = std::string(trimUnicodeSpace(query));
  // The latest request wins. If a search for "ab" is request 4 and one for "abc" becomes request
  // 5, the late answer or failure of 4 touches neither the list nor the loading flag, which by
  // then belong to 5.
  const int request = ++requestCounter_;
  set({.permissionsLoading = true});
  try {
    Task<TenantPage> fetch = deps->authService->getReachableTenants(*accessToken_, 1, searchText_);
    TenantPage page = co_await guarded(std::move(fetch), aliveGuard());
    if (request == requestCounter_) {
      applyTenantPage(page, false);
    }
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    logger_->warn("Tenant search failed: {}", errorTypeName(e));
    if (request == requestCounter_) {
      set({.permissionsLoading = false});
    }
  }
}

Task<void> AuthNotifier::loadMorePermissions() {
  std::shared_ptr<Deps> deps = deps_;
  // Unlike a search, this call is ignored while a request is loading, so repeated calls do not
  // fetch the same page twice. A search may still start meanwhile; its higher request number then
  // causes this page to be dropped.
  if (!browsing_ || state().permissionsLoading || !state().hasMorePermissions || !accessToken_) {
    co_return;
  }
  const int request = ++requestCounter_;
  set({.permissionsLoading = true});
  try {
    // currentPage_ advances only when a page is applied, so after a failure the next call asks for
    // the same page again.
    Task<TenantPage> fetch =
        deps->authService->getReachableTenants(*accessToken_, currentPage_ + 1, searchText_);
    TenantPage page = co_await guarded(std::move(fetch), aliveGuard());
    if (request == requestCounter_) {
      applyTenantPage(page, true);
    }
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    logger_->warn("Failed to load more tenants: {}", errorTypeName(e));
    if (request == requestCounter_) {
      set({.permissionsLoading = false});
    }
  }
}

// Works for ids from the login and from browsing alike, since both are in memberships_. Failures
// other than cancellation are published as the error state, not thrown.
Task<void> AuthNotifier::selectPermission(std::string permissionId) {
  const auto membership =
      std::find_if(memberships_.begin(), memberships_.end(),
                   [&](const Membership& m) { return m.permissionId == permissionId; });
  // The refresh token is required because completeTenantSession() may have to exchange it for
  // tokens of the chosen tenant.
  if (membership == memberships_.end() || !membership->tenantId || !refreshToken_) {
    set({.state = AuthState::error, .error = std::string(kInvalidSession)});
    co_return;
  }
  // Copied out because membership points into memberships_, which a search or a sign-out can
  // change during the await below.
  const std::string tenantId = *membership->tenantId;
  const std::string tenantName = membership->tenantName.value_or("");
  set({.state = AuthState::authenticating, .selectedPermissionId = permissionId});
  std::exception_ptr failure;
  try {
    Task<void> complete = completeTenantSession(tenantId, tenantName);
    co_await guarded(std::move(complete), aliveGuard());
    co_return;
  } catch (const TaskCancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  set({.state = AuthState::error, .error = translateAuthError(failure, false)});
}

// Saves the session before publishing it, so a failure in the switch, the store fetch or the save
// leaves the status as it was and reaches the caller.
Task<void> AuthNotifier::completeTenantSession(std::string tenantId, std::string tenantName) {
  std::shared_ptr<Deps> deps = deps_;
  // An unset tokenTenantId_ also compares unequal, so the switch runs when the tenant of the
  // tokens is unknown.
  if (tenantId != tokenTenantId_) {
    Task<TokenPair> switching =
        deps->authService->switchTenant(refreshToken_.value_or(""), tenantId);
    TokenPair tokens = co_await guarded(std::move(switching), aliveGuard());
    Task<void> apply = applyTokens(std::move(tokens));
    co_await guarded(std::move(apply), aliveGuard());
    // Set once the new tokens are stored: if fetching the stores then fails, a retry for the same
    // tenant skips the switch.
    tokenTenantId_ = tenantId;
  }
  Task<std::vector<AuthStore>> fetch =
      deps->authService->getMyStores(accessToken_.value_or(""), tenantId);
  std::vector<AuthStore> stores = co_await guarded(std::move(fetch), aliveGuard());
  AuthUser user;
  user.id = userId_.value_or("");
  user.name = userName_;
  user.email = userEmail_;
  user.username = userUsername_;
  user.tenant = AuthTenant{tenantId, tenantName, tenantId};
  user.stores = std::move(stores);
  user.isActive = true;
  Task<void> save = saveSession(user);
  co_await guarded(std::move(save), aliveGuard());
  set({.state = AuthState::authenticated, .user = std::move(user), .isOfflineMode = false});
}

Task<void> AuthNotifier::saveSession(AuthUser user) {
  if (!deviceId_) {
    co_return;
  }
  PreferencesService& prefs = deps_->prefs();
  // Without an identity from this run the stored one is used, and it must be read before
  // saveUserData() replaces the record. Writing it back lets an offline sign-in match the user
  // against the record.
  LoginIdentity identity =
      identity_ ? *identity_
                : LoginIdentity::fromStored(prefs.getUserData().value_or(boost::json::object{}));
  boost::json::object record = user.toJson();
  identity.writeInto(record);
  prefs.saveDeviceId(*deviceId_);
  prefs.saveUserData(record);
  // tryRestoreSession() measures the age of the session from this time.
  prefs.saveLastLoginAt(now());
}

// ---- Restore ----

Task<bool> AuthNotifier::tryRestoreSession() {
  std::shared_ptr<Deps> deps = deps_;
  Task<std::optional<std::string>> readRefresh = deps->secrets().getRefreshToken();
  const std::optional<std::string> storedRefresh =
      co_await guarded(std::move(readRefresh), aliveGuard());
  const std::optional<boost::json::object> record = deps->prefs().getUserData();
  const std::optional<std::string> storedDevice = deps->prefs().getDeviceId();
  const std::optional<UtcTime> lastLogin = deps->prefs().getLastLoginAt();
  // Refresh token, user record and device id are needed together. Leaving here has changed neither
  // members nor status.
  if (!storedRefresh || !record || !storedDevice) {
    co_return false;
  }
  // Read before anything changes: a malformed record fails the restore.
  AuthUser user = AuthUser::fromJson(*record);

  // Whole days are counted: with a limit of 7, say, 6 days and 23 hours is still fresh and exactly
  // 7 days is stale. A missing login time counts as stale.
  const bool stale =
      !lastLogin ||
      std::chrono::floor<std::chrono::days>(now() - *lastLogin).count() >= kRestoreCheckDays;
  // Only a clear no signs the user out. When the terminal is offline or the answer is unknown, the
  // stored session is restored anyway.
  if (stale) {
    Task<bool> online = isOnline();
    if (co_await guarded(std::move(online), aliveGuard())) {
      Task<ServerAnswer> asking = serverAcceptsRefresh();
      if (co_await guarded(std::move(asking), aliveGuard()) == ServerAnswer::no) {
        logger_->warn("Stored credentials expired and the server rejected them");
        Task<void> out = logout(true);
        co_await guarded(std::move(out), aliveGuard());
        co_return false;
      }
    }
  }

  deviceId_ = *storedDevice;
  Task<std::optional<std::string>> readAccess = deps->secrets().getAccessToken();
  accessToken_ = co_await guarded(std::move(readAccess), aliveGuard());
  // The server check may have renewed the pair: read what is stored now.
  Task<std::optional<std::string>> rereadRefresh = deps->secrets().getRefreshToken();
  refreshToken_ = co_await guarded(std::move(rereadRefresh), aliveGuard());
  Task<std::optional<UtcTime>> readExpiry = deps->secrets().getTokenExpiry();
  expiry_ = co_await guarded(std::move(readExpiry), aliveGuard());
  // Equal to the id passed to completeTenantSession() below, so a restore makes no tenant switch.
  tokenTenantId_ = user.tenant.id;
  userId_ = user.id;
  userName_ = user.name;
  userEmail_ = user.email;
  userUsername_ = user.username;
  identity_ = LoginIdentity::fromStored(*record);
  set({.state = AuthState::authenticated, .user = user, .isOfflineMode = false});

  // The session is already published, so the user does not wait for the server; this step fetches
  // the stores again and rewrites the record. Auth and storage errors leave the status alone,
  // while other failures, such as a lost network, turn on offline mode.
  try {
    Task<std::optional<std::string>> token = accessToken();
    if (co_await guarded(std::move(token), aliveGuard())) {
      Task<void> complete = completeTenantSession(user.tenant.id, user.tenant.name);
      co_await guarded(std::move(complete), aliveGuard());
    }
  } catch (const TaskCancelled&) {
    throw;
  } catch (const AuthException&) {
  } catch (const StorageException&) {
  } catch (const std::exception& e) {
    logger_->warn("Session check could not reach the server: {}", errorTypeName(e));
    // The session may have ended during the awaits, and a signed-out status must not gain the
    // offline flag.
    if (state().state == AuthState::authenticated) {
      set({.isOfflineMode = true});
    }
  }
  co_return true;
}

// Judges by whether accessToken() still yields a token. A renewal refused with 401 has signed out
// and leaves none, hence no; a token that needs no renewal gives yes without a request.
Task<AuthNotifier::ServerAnswer> AuthNotifier::serverAcceptsRefresh() {
  try {
    Task<std::optional<std::string>> token = accessToken();
    const std::optional<std::string> value = co_await guarded(std::move(token), aliveGuard());
    co_return value ? ServerAnswer::yes : ServerAnswer::no;
  } catch (const TaskCancelled&) {
    throw;
  } catch (const AuthException&) {
    co_return ServerAnswer::no;
  } catch (const std::exception& e) {
    logger_->warn("Refresh could not reach the auth server: {}", errorTypeName(e));
    co_return ServerAnswer::unknown;
  }
}

// A failed check counts as offline, so tryRestoreSession() skips the server question and keeps the
// stored session.
Task<bool> AuthNotifier::isOnline() {
  std::shared_ptr<Deps> deps = deps_;
  try {
    Task<std::vector<std::string>> check = deps->connectivity->checkConnectivity();
    const std::vector<std::string> kinds = co_await guarded(std::move(check), aliveGuard());
    co_return isOnlineConnectivity(kinds);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    logger_->warn("Connectivity check failed: {}", errorTypeName(e));
    co_return false;
  }
}

// ---- Sign-out and credentials ----

Task<void> AuthNotifier::logout(bool clearStoredCredentials) {
  std::shared_ptr<Deps> deps = deps_;
  // With false, the record, tokens and password verifier stay stored, so an offline sign-in
  // remains possible and only memory is reset.
  if (clearStoredCredentials) {
    deps->prefs().clearAuthData();
    // Has to run before setState() below drops the user. Without this time getOfflineTenants() no
    // longer lists the tenant from its permissions.
    if (state().user && !state().user->tenant.id.empty()) {
      deps->prefs().clearLastConnectionActivityAt(state().user->tenant.id);
    }
    try {
      Task<void> tokens = deps->secrets().clearTokens();
      co_await guarded(std::move(tokens), aliveGuard());
      Task<void> verifier = deps->secrets().clearPasswordVerifier();
      co_await guarded(std::move(verifier), aliveGuard());
    } catch (const TaskCancelled&) {
      throw;
    } catch (const std::exception& e) {
      // Logged and passed over, so failing secure storage does not keep the user signed in: the
      // members and the status are still reset.
      logger_->error("Failed to clear secure storage on logout. {}", errorTypeName(e));
    }
  }
  deviceId_.reset();
  accessToken_.reset();
  refreshToken_.reset();
  expiry_.reset();
  tokenTenantId_.reset();
  memberships_.clear();
  browsing_ = false;
  browsedTenants_.clear();
  currentPage_ = 1;
  searchText_.clear();
  setState(AuthStatus{});
}

// Needs both a user in the status and a device id, so it gives nothing while a tenant is still
// being chosen after a fresh sign-in.
std::optional<SessionCredentials> AuthNotifier::getCredentials() const {
  const AuthStatus& status = state();
  if (!status.user || !deviceId_) {
    return std::nullopt;
  }
  return SessionCredentials{*deviceId_, status.user->tenant.id};
}

// Looks only for a saved record; password and identity are checked in
// tryOfflineLoginWithTenants().
Task<bool> AuthNotifier::hasOfflineCredentials() {
  co_return deps_->prefs().getUserData().has_value();
}

void AuthNotifier::clearOfflineMode() {
  if (state().isOfflineMode) {
    set({.isOfflineMode = false});
  }
}

// ---- Offline sign-in ----

Task<OfflineLoginResult> AuthNotifier::tryOfflineLoginWithTenants(LoginIdentity identity,
                                                                  std::string password) {
  std::shared_ptr<Deps> deps = deps_;
  const std::optional<boost::json::object> record = deps->prefs().getUserData();
  if (!record) {
    co_return OfflineLoginResult::invalidCredentials;
  }
  Task<bool> verify = deps->secrets().verifyPassword(std::move(password));
  const bool passwordOk = co_await guarded(std::move(verify), aliveGuard());
  const bool identityOk = identity.matchesStored(*record);
  // A wrong password and a wrong identity give the same result, so the caller cannot tell which
  // one failed.
  if (!passwordOk || !identityOk) {
    co_return OfflineLoginResult::invalidCredentials;
  }
  const std::optional<std::string> device = deps->prefs().getDeviceId();
  const std::optional<std::string> id = textField(*record, "id");
  if (!device || !id) {
    co_return OfflineLoginResult::invalidCredentials;
  }
  // Filled only after both checks pass, and before a tenant is selected, because saveSession()
  // writes identity_ into the record.
  deviceId_ = *device;
  userId_ = *id;
  userName_ = textField(*record, "name").value_or("");
  userEmail_ = textField(*record, "email");
  userUsername_ = textField(*record, "username");
  identity_ = identity;

  Task<std::vector<OfflineTenant>> listing = getOfflineTenants(*id);
  std::vector<OfflineTenant> tenants = co_await guarded(std::move(listing), aliveGuard());
  if (tenants.empty()) {
    co_return OfflineLoginResult::noCachedTenants;
  }
  // A listed tenant can still fail to open, because offlineTenantUser() also wants an active
  // permission and at least one cached store. The result is then noCachedTenants.
  if (tenants.size() == 1) {
    Task<bool> select = selectOfflineTenant(tenants.front().tenantId);
    co_return co_await guarded(std::move(select), aliveGuard())
        ? OfflineLoginResult::success
        : OfflineLoginResult::noCachedTenants;
  }
  std::vector<AuthPermission> workspaces;
  for (const OfflineTenant& tenant : tenants) {
    workspaces.push_back(AuthPermission{tenant.permissionId, tenant.tenantId, tenant.tenantName});
  }
  set({.state = AuthState::selectingTenant,
       .permissions = std::move(workspaces),
       .isOfflineMode = true});
  co_return OfflineLoginResult::needsTenantSelection;
}

// Lists tenants that have an active permission, a recorded connection and a cached tenant row.
// With permissions for A, B and C, where B was never connected and C is not cached, only A is
// listed.
Task<std::vector<OfflineTenant>> AuthNotifier::getOfflineTenants(std::string userId) {
  std::shared_ptr<Deps> deps = deps_;
  std::vector<OfflineTenant> out;
  for (const auto& permission : deps->permissionRepo->getActiveByUserId(userId)) {
    if (!permission->tenantId || permission->tenantId->empty()) {
      continue;
    }
    const std::string& tenantId = *permission->tenantId;
    if (!deps->prefs().getLastConnectionActivityAt(tenantId)) {
      continue;
    }
    const auto tenant = deps->tenantRepo->getById(tenantId);
    if (!tenant) {
      continue;
    }
    out.push_back(OfflineTenant{permission->id, tenantId, tenant->name, permission->storeIds});
  }
  const AuthStatus& status = state();
  // The signed-in user's own tenant is added even without such a permission. Its id then serves as
  // permission id too, and the name falls back to the one in the session.
  if (status.user && status.user->id == userId && !status.user->tenant.id.empty()) {
    const std::string& tenantId = status.user->tenant.id;
    const bool listed = std::any_of(out.begin(), out.end(),
                                    [&](const OfflineTenant& t) { return t.tenantId == tenantId; });
    if (!listed) {
      const auto tenant = deps->tenantRepo->getById(tenantId);
      std::vector<std::string> storeIds;
      for (const AuthStore& store : status.user->stores) {
        storeIds.push_back(store.id);
      }
      out.push_back(OfflineTenant{tenantId, tenantId,
                                  tenant ? tenant->name : status.user->tenant.name,
                                  std::move(storeIds)});
    }
  }
  co_return out;
}

// Rebuilds the user from the saved record and cached rows, or gives nullopt if a needed piece is
// missing. canSwitchTenant() and selectOfflineTenant() both decide through it, so they apply the
// same conditions.
std::optional<AuthUser> AuthNotifier::offlineTenantUser(const std::string& tenantId) const {
  const std::shared_ptr<Deps>& deps = deps_;
  const std::optional<boost::json::object> record = deps->prefs().getUserData();
  const std::optional<std::string> device = deps->prefs().getDeviceId();
  const std::optional<std::string> id = record ? textField(*record, "id") : std::nullopt;
  if (!id || !device) {
    return std::nullopt;
  }
  const auto permission = deps->permissionRepo->getActiveByUserAndTenant(*id, tenantId);
  const auto tenant = deps->tenantRepo->getById(tenantId);
  if (!permission || !tenant) {
    return std::nullopt;
  }
  std::vector<AuthStore> stores;
  for (const std::string& storeId : permission->storeIds) {
    // Stores that are not cached are left out: ids s1, s2 and s3 with s2 unknown give two stores.
    // If none remain, the tenant cannot be opened.
    if (const auto store = deps->storeRepo->getById(storeId)) {
      stores.push_back(AuthStore{store->id, store->name});
    }
  }
  if (stores.empty()) {
    return std::nullopt;
  }
  AuthUser user;
  user.id = *id;
  user.name = textField(*record, "name").value_or("");
  user.email = textField(*record, "email");
  user.username = textField(*record, "username");
  user.tenant = AuthTenant{tenantId, tenant->name, tenantId};
  user.stores = std::move(stores);
  user.isActive = true;
  return user;
}

bool AuthNotifier::canSwitchTenant(const std::string& tenantId) const {
  return offlineTenantUser(tenantId).has_value();
}

Task<bool> AuthNotifier::selectOfflineTenant(std::string tenantId) {
  std::shared_ptr<Deps> deps = deps_;
  std::optional<AuthUser> user = offlineTenantUser(tenantId);
  if (!user) {
    co_return false;
  }
  deviceId_ = deps->prefs().getDeviceId().value_or("");
  tokenTenantId_ = tenantId;
  // As in completeTenantSession(), the record is written before the status changes, so a failed
  // save does not publish the new tenant.
  Task<void> save = saveSession(*user);
  co_await guarded(std::move(save), aliveGuard());
  set({.state = AuthState::authenticated, .user = std::move(*user), .isOfflineMode = true});
  co_return true;
}

Task<bool> AuthNotifier::switchTenant(std::string tenantId) {
  // Read first, because selectOfflineTenant() sets the offline flag on success. A terminal that
  // was online gets the flag cleared again; one that was offline keeps it, and a failed switch
  // leaves the status untouched.
  const bool wasOffline = state().isOfflineMode;
  Task<bool> select = selectOfflineTenant(std::move(tenantId));
  const bool switched = co_await guarded(std::move(select), aliveGuard());
  if (switched && !wasOffline) {
    clearOfflineMode();
  }
  co_return switched;
}

const NotifierProvider<AuthNotifier> authNotifierProvider{"authNotifierProvider"};

}  // namespace pdv
