/*
 * Drives the session state machine through its notifier and checks three things after each step:
 * the published status, the ordered log of service calls, and what is left in the secret store and
 * preferences. Each test first scripts the service's replies or seeds a stored session, then
 * awaits a notifier call. Invalidating the notifier's provider between cases gives a fresh state
 * machine while the stored tokens and preferences stay, much like a restart of the app. The call
 * log matters as much as the status, since it shows when the server is asked, and in which order.
 */
#include <gtest/gtest.h>

#include "core/exceptions/network_exception.h"
#include "tests/pdv/session/auth_test_support.h"

namespace pdv {
namespace auth_notifier_test {
namespace {

using test::SessionFixture;

class AuthNotifierTest : public SessionFixture {};

// Takes the permission id, the tenant id and the tenant's name. A tenant that is missing or empty
// is allowed, and sign-in does not count such a membership as a workspace.
Membership member(std::string permission, std::optional<std::string> tenant,
                  std::optional<std::string> name = std::nullopt) {
  return Membership{std::move(permission), std::move(tenant), std::move(name)};
}

// The token text is taken by value so that the coroutine frame owns it; a reference could dangle
// if the task ran after the caller's temporary was gone.
Task<TokenPair> renewed(std::string access) {
  co_return TokenPair{std::move(access), "refresh-2", 3600};
}

TEST_F(AuthNotifierTest, AStoredTokenIsRenewedOnlyWithinThirtySecondsOfItsExpiry) {
  struct Case {
    std::optional<int> expiresIn;
    bool renews;
  };
  // The limit is exclusive: with 30 seconds left the stored token is returned as it is, with 29 it
  // is renewed. A token already expired is renewed too, and one with no stored expiry is used
  // without asking the server. Virtual time keeps these one-second steps exact.
  const Case cases[] = {{31, false}, {30, false}, {29, true}, {-5, true}, {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expiresIn ? std::to_string(*c.expiresIn) : "no expiry");
    // A new notifier for each row, so no renewal or status from the row before can decide this
    // one.
    container_.invalidate(authNotifierProvider);
    auth_->calls.clear();
    storeTokens(c.expiresIn);
    auth_->onRefresh = [] { return renewed("fresh"); };
    EXPECT_EQ(await(notifier().accessToken()), c.renews ? "fresh" : "stored-access");
    EXPECT_EQ(auth_->calls.size(), c.renews ? 1u : 0u);
  }
}

TEST_F(AuthNotifierTest, ConcurrentCallersShareOneRenewal) {
  storeTokens(10);
  // Holds the server's reply open, so that both callers are waiting on a renewal at the same time.
  Completer<TokenPair> reply;
  auth_->onRefresh = [&] { return reply.task(); };
  Task<std::optional<std::string>> first = notifier().accessToken();
  Task<std::optional<std::string>> second = notifier().accessToken();
  // Lets both calls run as far as the unanswered reply. Completing it first could let one call
  // finish before the other overlapped it.
  test::pumpPending();
  reply.complete(TokenPair{"fresh", "refresh-2", 3600});
  EXPECT_EQ(await(std::move(first)), "fresh");
  EXPECT_EQ(await(std::move(second)), "fresh");
  // One entry in the log proves that the second caller joined the first renewal and did not start
  // its own.
  EXPECT_EQ(auth_->calls, std::vector<std::string>{"refresh"});
  EXPECT_EQ(await(secrets_->getAccessToken()), "fresh");
}

TEST_F(AuthNotifierTest, ARejectedRefreshEndsTheSessionAndOtherFailuresKeepTheToken) {
  storeSession(1);
  // Must follow storeSession, which writes tokens good for an hour; ten seconds puts the token
  // inside the renewal window.
  storeTokens(10);
  auth_->onRefresh = []() -> Task<TokenPair> {
    throw AuthException("Token refresh failed", 500);
    // Never reached, but it makes the lambda a coroutine, so the exception is delivered through
    // the task when awaited and not thrown at the call.
    co_return TokenPair{};
  };
  // A 500 does not say the token is bad, so the stored one, still good for ten seconds, is handed
  // out and the session record stays.
  EXPECT_EQ(await(notifier().accessToken()), "stored-access");
  EXPECT_TRUE(preferences_->getUserData());

  auth_->onRefresh = []() -> Task<TokenPair> {
    throw AuthException("Token refresh failed", 401);
    co_return TokenPair{};
  };
  // A 401 is a refusal: the caller gets no token, the status falls back to initial, and secrets,
  // user record and device id are all removed.
  EXPECT_EQ(await(notifier().accessToken()), std::nullopt);
  EXPECT_EQ(status().state, AuthState::initial);
  EXPECT_TRUE(secretStore_->entries().empty()) << "tokens and verifier cleared";
  EXPECT_FALSE(preferences_->getUserData());
  EXPECT_FALSE(preferences_->getDeviceId());
}

TEST_F(AuthNotifierTest, OnlineSignInOutcomes) {
  struct Case {
    const char* name;
    std::vector<Membership> memberships;
    // The tenant the login's tokens are already scoped to, or none.
    std::optional<std::string> scope;
    std::vector<TenantSummary> browsed;
    // Number of pages the browse reply claims; above 1, a single listed tenant is not known to be
    // the only one.
    std::int64_t browsedPages;
    AuthState state;
    std::optional<std::string> error;
    std::vector<std::string> calls;
  };
  // The call lists trace the path taken. Memberships p1 and p2 have no usable tenant, so browsing
  // starts ("tenants:1:") and, finding nothing, ends in the error. A single browsed tX is not the
  // token's scope, so "switch:tX" comes before "stores:tX"; t9 is already the scope and needs no
  // switch. With two memberships the scope tA does not choose for the user, and no stores are
  // loaded yet.
  const std::vector<Case> cases = {
      {"no workspace at all",
       {member("p1", std::nullopt), member("p2", "")},
       std::nullopt,
       {},
       1,
       AuthState::error,
       "Nenhum estabelecimento disponível para esta conta",
       {"login", "tenants:1:"}},
      {"one membership completes at once",
       {member("p1", "t1", "Cantina")},
       "t1",
       {},
       1,
       AuthState::authenticated,
       std::nullopt,
       {"login", "stores:t1"}},
      {"two memberships wait for a choice",
       {member("pa", "tA", "A"), member("pb", "tB", "B")},
       "tA",
       {},
       1,
       AuthState::selectingTenant,
       std::nullopt,
       {"login"}},
      {"browsing with a second page waits for a choice",
       {},
       std::nullopt,
       {{"tX", "X"}},
       2,
       AuthState::selectingTenant,
       std::nullopt,
       {"login", "tenants:1:"}},
      {"one browsed tenant on one page completes",
       {},
       std::nullopt,
       {{"tX", "X"}},
       1,
       AuthState::authenticated,
       std::nullopt,
       {"login", "tenants:1:", "switch:tX", "stores:tX"}},
      {"no browsing, the scoped tenant completes",
       {},
       "t9",
       {},
       1,
       AuthState::authenticated,
       std::nullopt,
       {"login", "tenants:1:", "stores:t9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    container_.invalidate(authNotifierProvider);
    auth_->calls.clear();
    auth_->onLogin = [&] { return loginWith(c.memberships, c.scope); };
    auth_->onTenants = [&](std::int64_t page, const std::string&) {
      return TenantPage{c.browsed, page, c.browsedPages};
    };
    await(notifier().preAuthenticate(EmailIdentity("ana@loja.com"), "segredo"));
    EXPECT_EQ(status().state, c.state);
    EXPECT_EQ(status().error, c.error);
    EXPECT_EQ(auth_->calls, c.calls);
    // Holds for the first row as well, where the store starts empty and sign-in ends in an error:
    // the verifier depends on the accepted password, not on a workspace being found.
    EXPECT_TRUE(await(secrets_->verifyPassword("segredo"))) << "verifier stored after login";
  }
}

TEST_F(AuthNotifierTest, ChoosingAnotherTenantThanTheTokensSwitchesBeforeTheStores) {
  auth_->onLogin = [] {
    return loginWith({member("pa", "tA", "A"), member("pb", "tB", "B")}, "tA");
  };
  // Two memberships stop sign-in at the choice, with the tokens still scoped to tA.
  await(notifier().preAuthenticate(EmailIdentity("ana@loja.com"), "segredo"));
  ASSERT_TRUE(status().permissions);
  EXPECT_EQ(*status().permissions,
            (std::vector<AuthPermission>{{"pa", "tA", "A"}, {"pb", "tB", "B"}}));

  // pb belongs to tB, so the tokens are switched first and the stores are then requested for tB.
  await(notifier().selectPermission("pb"));
  EXPECT_EQ(auth_->calls, (std::vector<std::string>{"login", "switch:tB", "stores:tB"}));
  EXPECT_EQ(status().state, AuthState::authenticated);
  EXPECT_EQ(status().selectedPermissionId, "pb");
  EXPECT_EQ(status().user->tenant, (AuthTenant{"tB", "B", "tB"}));
  // The scripted switch names its tokens after the tenant, which shows that the switched pair
  // replaced the login's pair in storage.
  EXPECT_EQ(await(secrets_->getAccessToken()), "access-tB");
  // The saved session carries the identity for offline sign-in.
  const auto record = preferences_->getUserData();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->at("login_mode"), "email");
  EXPECT_EQ(record->at("email"), "ana@loja.com");

  // The same login again, but now the choice matches the token's tenant, so the log has no switch.
  container_.invalidate(authNotifierProvider);
  auth_->calls.clear();
  await(notifier().preAuthenticate(EmailIdentity("ana@loja.com"), "segredo"));
  await(notifier().selectPermission("pa"));
  EXPECT_EQ(auth_->calls, (std::vector<std::string>{"login", "stores:tA"}));

  // An id that is not among the offered permissions ends in the error state, even from a signed-in
  // session.
  await(notifier().selectPermission("unknown"));
  EXPECT_EQ(status().state, AuthState::error);
  EXPECT_EQ(status().error, "Sessão inválida. Entre novamente.");
}

TEST_F(AuthNotifierTest, AFailedLoginIsTheErrorStateInTheWordingOfTheIdentity) {
  // The return type is spelled out because the body only throws; deduced as void, the lambda would
  // not fit the script's function type.
  auth_->onLogin = []() -> LoginResult { throw AuthException("Login failed", 401); };
  await(notifier().preAuthenticate(CompanyIdentity("cantina", "ana"), "x"));
  EXPECT_EQ(status().state, AuthState::error);
  EXPECT_EQ(status().error, "Empresa, usuário ou senha incorretos.");
  await(notifier().preAuthenticate(EmailIdentity("ana@loja.com"), "x"));
  EXPECT_EQ(status().error, "Email ou senha inválidos");
}

TEST_F(AuthNotifierTest, AnOlderSearchAnsweredLateIsDropped) {
  auth_->onLogin = [] { return loginWith({}); };
  auth_->onTenants = [](std::int64_t page, const std::string&) {
    // Page 1 of 3, so more tenants can be loaded and the user has to choose.
    return TenantPage{{{"t1", "Um"}, {"t2", "Dois"}}, page, 3};
  };
  await(notifier().preAuthenticate(EmailIdentity("ana@loja.com"), "x"));
  ASSERT_EQ(status().state, AuthState::selectingTenant);
  EXPECT_TRUE(status().tenantBrowsing);
  EXPECT_TRUE(status().hasMorePermissions);

  // The older search waits for its answer while a newer one completes.
  Completer<void> slow;
  // Only the search for "velha" is held back; any other name is answered at once.
  auth_->beforeTenantsReply = [&](const std::string& name) {
    return name == "velha" ? slow.task() : ready();
  };
  auth_->onTenants = [](std::int64_t page, const std::string& name) {
    return TenantPage{{{"n-" + name, name}}, page, 1};
  };
  Task<void> older = notifier().searchTenants("velha");
  // The name is trimmed before it is sent, which is why the tenant below is "n-nova" without
  // spaces.
  await(notifier().searchTenants(" nova "));
  EXPECT_EQ(status().permissions->front().tenantId, "n-nova");
  // Released only after the newer search has finished, so the replies arrive in the opposite order
  // to the requests.
  slow.complete();
  await(std::move(older));
  ASSERT_TRUE(status().permissions);
  EXPECT_EQ(status().permissions->size(), 1u);
  EXPECT_EQ(status().permissions->front().tenantId, "n-nova") << "the late answer is dropped";
  EXPECT_FALSE(status().permissionsLoading);
}

TEST_F(AuthNotifierTest, RestoreAsksTheServerOnlyForASessionAWeekOld) {
  struct Case {
    int ageHours;
    bool serverRefuses;
    bool restored;
    int connectivityChecks;
  };
  // 6 * 24 + 23 is 167 hours, one short of a week: the session is restored without a connectivity
  // check although the server would refuse it. At exactly 168 hours the server is asked, and its
  // answer decides.
  const Case cases[] = {{6 * 24 + 23, true, true, 0}, {7 * 24, true, false, 1},
                        {7 * 24, false, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageHours);
    container_.invalidate(authNotifierProvider);
    storeSession(c.ageHours);
    storeTokens(10);  // close to its expiry: asking means renewing
    // Reset after seeding, so the count covers the restore alone.
    network_->asked = 0;
    auth_->calls.clear();
    if (c.serverRefuses) {
      auth_->onRefresh = nullptr;  // 401
    } else {
      auth_->onRefresh = [] { return renewed("fresh"); };
    }
    // The session-check renewal of a young session is refused too, but the
    // restore has already succeeded by then.
    EXPECT_EQ(await(notifier().tryRestoreSession()), c.restored);
    EXPECT_EQ(network_->asked, c.connectivityChecks);
    if (!c.restored) {
      EXPECT_FALSE(preferences_->getUserData());
      EXPECT_EQ(status().state, AuthState::initial);
    }
  }
}

TEST_F(AuthNotifierTest, RestoreWithoutTheServerGoesOnOffline) {
  // Eight days is past the week, so this restore has to ask the server. The socket failure is not
  // a refusal, so the session is kept.
  storeSession(8 * 24);
  storeTokens(10);
  auth_->onRefresh = []() -> Task<TokenPair> {
    throw NetworkException(NetworkException::Kind::socket, "Connection refused");
    co_return TokenPair{};
  };
  EXPECT_TRUE(await(notifier().tryRestoreSession()));
  EXPECT_EQ(status().state, AuthState::authenticated);
  EXPECT_EQ(status().user->id, "u1");
  EXPECT_EQ(await(notifier().accessToken()), "stored-access") << "the old token is kept";

  // Unreachable during the session check after restoring: offline mode.
  container_.invalidate(authNotifierProvider);
  // A one-hour-old session is restored from storage alone; the renewal then succeeds and it is the
  // store request that times out.
  storeSession(1);
  storeTokens(10);
  auth_->onRefresh = [] { return renewed("fresh"); };
  auth_->onStores = [](const std::string&) -> std::vector<AuthStore> {
    throw NetworkException(NetworkException::Kind::timeout, "timed out");
  };
  EXPECT_TRUE(await(notifier().tryRestoreSession()));
  EXPECT_EQ(status().state, AuthState::authenticated);
  EXPECT_TRUE(status().isOfflineMode);
  EXPECT_TRUE(container_.read(isAuthenticatedProvider));
  EXPECT_TRUE(notifier().getCredentials());
}

TEST_F(AuthNotifierTest, LogoutKeepsOrClearsWhatIsStored) {
  storeSession(1);
  // Offline credentials are checked after logout below, and the stored session alone has no
  // password verifier.
  await(secrets_->savePasswordVerifier("segredo"));
  EXPECT_TRUE(await(notifier().tryRestoreSession()));

  // A plain logout resets the status and the credentials in memory but leaves tokens, record and
  // verifier stored, so the next restore succeeds.
  await(notifier().logout());
  EXPECT_EQ(status(), AuthStatus{});
  EXPECT_FALSE(notifier().getCredentials());
  EXPECT_TRUE(await(notifier().hasOfflineCredentials()));
  EXPECT_EQ(await(secrets_->getRefreshToken()), "stored-refresh");

  EXPECT_TRUE(await(notifier().tryRestoreSession()));
  // The epoch value is arbitrary; the test only looks at whether an entry for t1 exists after the
  // clearing logout.
  preferences_->saveLastConnectionActivityAt(UtcTime{}, "t1");
  await(notifier().logout(true));
  EXPECT_FALSE(await(notifier().hasOfflineCredentials()));
  EXPECT_TRUE(secretStore_->entries().empty());
  EXPECT_FALSE(preferences_->getLastConnectionActivityAt("t1"));
}

}  // namespace
}  // namespace auth_notifier_test
}  // namespace pdv
