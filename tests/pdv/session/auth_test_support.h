/*
 * Builds the real notifier inside a container whose outside services are replaced by objects the
 * test holds on to. A test scripts the sign-in client or seeds stored tokens and a session, awaits
 * a notifier call, and then reads the status, the call log or the stores. Expiry times, session
 * ages and the container's clock and scheduler all come from the same virtual time, so a seeded
 * age or lifetime is exact.
 */
#pragma once
// A provider container around the session state machine: in-memory
// preferences and secret store, virtual time, a scripted sign-in client and
// a switchable network monitor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/exceptions/auth_exception.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/in_memory_secret_store.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_providers.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

// Each call is recorded by name ("login", "refresh", "switch:<tenant>",
// "stores:<tenant>", "tenants:<page>:<name>") and answered by the script.
class ScriptedAuthService : public AuthService {
 public:
  // The five calls overridden below use neither this address nor the null HTTP client; both merely
  // satisfy the base constructor.
  ScriptedAuthService() : AuthService("http://unused", nullptr) {}

  // Has no default, so a test must set it before signing in; calling an empty std::function throws
  // std::bad_function_call.
  std::function<LoginResult()> onLogin;
  // Left empty, a refresh is refused with 401. It returns a task, so a test can also keep the
  // reply pending.
  std::function<Task<TokenPair>()> onRefresh;
  // One store by default, enough for tests that are not about stores to finish signing in.
  std::function<std::vector<AuthStore>(const std::string&)> onStores = [](const std::string&) {
    return std::vector<AuthStore>{{"s1", "Loja 1"}};
  };
  // The default page is empty and also the last one: asked for page 1, it claims 1 page in total.
  std::function<TenantPage(std::int64_t, const std::string&)> onTenants =
      [](std::int64_t page, const std::string&) { return TenantPage{{}, page, page}; };
  // Awaited before a tenant page is answered (a slow reply), when set.
  std::function<Task<void>(const std::string& name)> beforeTenantsReply;
  std::vector<std::string> calls;

  Task<LoginResult> login(LoginIdentity, std::string) override {
    calls.push_back("login");
    co_return onLogin();
  }
  Task<TokenPair> refresh(std::string) override {
    calls.push_back("refresh");
    if (!onRefresh) {
      throw AuthException("Token refresh failed", 401);
    }
    Task<TokenPair> reply = onRefresh();
    co_return co_await std::move(reply);
  }
  Task<TokenPair> switchTenant(std::string, std::string tenantId) override {
    calls.push_back("switch:" + tenantId);
    // The tokens carry the tenant's id, so switching to tB yields "access-tB" and a test can tell
    // which pair was saved.
    co_return TokenPair{"access-" + tenantId, "refresh-" + tenantId, 3600};
  }
  Task<std::vector<AuthStore>> getMyStores(std::string, std::string tenantId) override {
    calls.push_back("stores:" + tenantId);
    co_return onStores(tenantId);
  }
  Task<TenantPage> getReachableTenants(std::string, std::int64_t page,
                                       std::optional<std::string> name) override {
    // Logged before any wait, so a slow request is visible while still unanswered. A missing name
    // and an empty one both give "tenants:1:".
    calls.push_back("tenants:" + std::to_string(page) + ":" + name.value_or(""));
    if (beforeTenantsReply) {
      Task<void> wait = beforeTenantsReply(name.value_or(""));
      co_await std::move(wait);
    }
    // The script is looked up after the wait, so a delayed reply uses whatever onTenants holds by
    // then.
    co_return onTenants(page, name.value_or(""));
  }
};

class FixedConnectivity : public ConnectivityMonitor {
 public:
  bool online = true;
  // Counts the checks, which shows whether a restore went on to ask about the network at all.
  int asked = 0;
  Task<std::vector<std::string>> checkConnectivity() override {
    ++asked;
    return ready(std::vector<std::string>{online ? "wifi" : "none"});
  }
};

class SessionFixture : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the container has to come last:
  // overrides() copies the pointers set before it.
  SessionFixture()
      : preferences_(std::make_shared<PreferencesService>(PreferencesStore::inMemory())),
        secretStore_(std::make_shared<InMemorySecretStore>()),
        secrets_(std::make_shared<SecureStorageService>(secretStore_)),
        auth_(std::make_shared<ScriptedAuthService>()),
        network_(std::make_shared<FixedConnectivity>()),
        container_(overrides()) {}

  std::vector<Override> overrides() {
    std::vector<Override> out;
    out.push_back(overrideWithValue(preferencesServiceProvider, preferences_));
    out.push_back(overrideWithValue(secureStorageServiceProvider, secrets_));
    out.push_back(
        overrideWithValue(authServiceProvider, std::shared_ptr<AuthService>(auth_)));
    out.push_back(overrideWithValue(connectivityMonitorProvider,
                                    std::shared_ptr<ConnectivityMonitor>(network_)));
    // Clock and scheduler are non-owning pointers to one time_, so expiry checks and timers can
    // never disagree about the time.
    out.push_back(overrideWithValue(clockProvider,
                                    std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)));
    out.push_back(overrideWithValue(
        schedulerProvider, std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)));
    return out;
  }

  AuthNotifier& notifier() { return container_.read(authNotifierProvider.notifier()); }
  // Reads the provider on each call. After the notifier is invalidated, ask again and do not keep
  // the old reference.
  const AuthStatus& status() { return container_.read(authNotifierProvider); }

  template <class T>
  T await(Task<T> task) {
    // Deriving the password verifier is slow under the sanitizers.
    return runToCompletion(std::move(task), kHangGuard, &time_);
  }

  // The scope fills only the tenant id and is independent of the memberships. The token text
  // "access-login" differs from the stored and the switched ones, so a test can see which source a
  // saved token came from.
  static LoginResult loginWith(std::vector<Membership> memberships,
                               std::optional<std::string> scope = std::nullopt) {
    LoginResult result;
    result.tokens = TokenPair{"access-login", "refresh-login", 3600};
    result.id = "u1";
    result.name = "Ana";
    result.email = "ana@loja.com";
    result.tenantId = std::move(scope);
    result.memberships = std::move(memberships);
    return result;
  }

  // Tokens in the secret store expiring `inSeconds` from now (none: no
  // expiry stored).
  void storeTokens(std::optional<int> inSeconds, std::string access = "stored-access") {
    std::optional<UtcTime> expiry;
    if (inSeconds) {
      // A negative count puts the expiry in the past, which is how tests seed an expired token.
      expiry = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()) +
               std::chrono::seconds(*inSeconds);
    }
    await(secrets_->saveTokens(std::move(access), expiry, "stored-refresh"));
  }

  // A stored session of user u1 in tenant t1, signed in `ageHours` ago.
  void storeSession(int ageHours) {
    // Overwrites any tokens stored before with a pair good for an hour, so a test that wants a
    // nearly expired token calls storeTokens after this.
    storeTokens(3600);
    AuthUser user{"u1", "Ana", "ana@loja.com", std::nullopt,
                  AuthTenant{"t1", "Cantina", "t1"}, {{"s1", "Loja 1"}}, true};
    boost::json::object record = user.toJson();
    // Added by hand because a session saved by a real sign-in also carries its login mode next to
    // the user's data.
    record["login_mode"] = "email";
    preferences_->saveUserData(record);
    preferences_->saveDeviceId("0b8f2b4e-8d5b-4d53-9c59-3c2b0d1f6a11");
    // Backdates the sign-in and leaves the clock alone: 168 hours gives a session exactly one week
    // old.
    preferences_->saveLastLoginAt(std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()) -
                                  std::chrono::hours(ageHours));
  }

  // Declared first and so destroyed last, since the container below holds plain pointers to it
  // without owning it.
  VirtualTime time_;
  std::shared_ptr<PreferencesService> preferences_;
  std::shared_ptr<InMemorySecretStore> secretStore_;
  std::shared_ptr<SecureStorageService> secrets_;
  std::shared_ptr<ScriptedAuthService> auth_;
  std::shared_ptr<FixedConnectivity> network_;
  ProviderContainer container_;
};

}  // namespace pdv::test
