#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/permission_repository.h"
#include "core/repositories/store_repository.h"
#include "core/repositories/tenant_repository.h"
#include "core/store/in_memory_secret_store.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/session_providers.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/build_paths.h"
#include "tools/standin-server/standin_auth.h"

namespace pdv {
namespace offline_sign_in_standin_test {
namespace {

// Built at start-up because the source directory is known only at run time. The server's fixtures
// and fixtureRow read the same folder, so the local copies match what the server would have sent.
const std::string kDemoDir = (pdv::test::sourceDir() / "tools/standin-server/demo").string();
constexpr const char* kTenant = "11111111-1111-4111-8111-111111111111";
constexpr const char* kStore = "22222222-2222-4222-8222-222222222222";
constexpr const char* kUser = "44444444-4444-4444-8444-444444444444";

// Returns the first row of a fixture file, which must hold a JSON array with at least one object.
// A missing file reads as empty text, which the parser rejects with an exception, so the test
// fails there instead of going on with an empty model.
boost::json::object fixtureRow(const char* file) {
  std::ifstream in(std::string(kDemoDir) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str()).as_array().at(0).as_object();
}

// One online sign-in as the stand-in's demo user, then the server goes away
// and the same operator signs in offline.
class OfflineSignInStandinTest : public test::SyncHarness {
 protected:
  // Fixtures are loaded before the auth part is attached, and the container comes last because its
  // configuration needs the server's base URL.
  OfflineSignInStandinTest()
      : preferences_(std::make_shared<PreferencesService>(PreferencesStore::inMemory())),
        secrets_(std::make_shared<SecureStorageService>(std::make_shared<InMemorySecretStore>())) {
    server_->loadFixtures(kDemoDir);
    auth_.emplace(*server_, standin::StandinAuthOptions{.password = "demo-pass-1"});
    // An aliasing pointer with an empty owner: it points at time_ but owns nothing, so dropping
    // the last copy never deletes the harness's member. In return time_ has to outlive the
    // container.
    auto scheduler = std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_);
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appConfigProvider,
                          AppConfig::withServer(server_->baseUrl(), server_->baseUrl())),
        overrideWithValue(schedulerProvider, scheduler),
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<void>(), &time_)),
        overrideWithValue(preferencesServiceProvider, preferences_),
        overrideWithValue(secureStorageServiceProvider, secrets_),
    });
  }

  // The container goes first, while the virtual time and the server it was given are still there.
  ~OfflineSignInStandinTest() override { container_.reset(); }

  AuthNotifier& notifier() { return container_->read(authNotifierProvider.notifier()); }
  const AuthStatus& status() { return container_->read(authNotifierProvider); }

  // What a first synchronisation leaves on the terminal: the user's
  // permission, the tenant and its store, and the connection activity time.
  void keepLocalCopies() {
    // The user, tenant and store ids must be the ones of the demo sign-in. The permission is what
    // ties the three together for the offline sign-in.
    boost::json::object permission{{"id", "perm-1"},
                                   {"user_id", kUser},
                                   {"tenant_id", kTenant},
                                   {"store_ids", boost::json::array{kStore}},
                                   {"group_ids", boost::json::array{}},
                                   {"is_active", true},
                                   {"created_at", "2024-01-10T12:00:00.000Z"},
                                   {"updated_at", "2024-01-10T12:00:00.000Z"}};
    container_->read(permissionRepositoryProvider)
        ->saveAllFromSyncWithUpsert(
            {std::make_shared<PermissionModel>(PermissionModel::fromJson(permission))});
    container_->read(tenantRepositoryProvider)
        ->saveAllFromSyncWithUpsert(
            {std::make_shared<TenantModel>(TenantModel::fromJson(fixtureRow("tenants.json")))});
    container_->read(storeRepositoryProvider)
        ->saveAllFromSyncWithUpsert(
            {std::make_shared<StoreModel>(StoreModel::fromJson(fixtureRow("stores.json")))});
    // Rounding down to whole microseconds means the stored activity time can never lie after the
    // virtual now.
    preferences_->saveLastConnectionActivityAt(
        std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()), kTenant);
  }

  std::shared_ptr<PreferencesService> preferences_;
  std::shared_ptr<SecureStorageService> secrets_;
  std::optional<standin::StandinAuth> auth_;
  std::unique_ptr<ProviderContainer> container_;
};

// The e-mail is typed with capitals online and in lower case offline, so the test also shows that
// the identity is matched without regard to case.
TEST_F(OfflineSignInStandinTest, AfterOneOnlineSignInTheOperatorSignsInWithTheServerStopped) {
  await(notifier().preAuthenticate(EmailIdentity("Operador@Demo.local"), "demo-pass-1"));
  ASSERT_EQ(status().state, AuthState::authenticated) << status().error.value_or("");
  EXPECT_FALSE(status().isOfflineMode);
  // Online the operator has two stores. The offline half expects one, because keepLocalCopies
  // stores a single store row and a permission for that store alone.
  EXPECT_EQ(container_->read(userStoresProvider),
            (std::vector<AuthStore>{{kStore, "Cantina Centro"},
                                    {"22222222-2222-4222-8222-222222222223", "Cantina Shopping"}}));
  EXPECT_EQ(await(notifier().accessToken()), server_->token());

  keepLocalCopies();
  await(notifier().logout());
  auth_.reset();
  server_.reset();

  // The wrong password fails with the sign-in screen's sentence, the right
  // one signs in from the local copies.
  const OfflineLoginResult wrong =
      await(notifier().tryOfflineLoginWithTenants(EmailIdentity("operador@demo.local"), "errada"));
  EXPECT_EQ(wrong, OfflineLoginResult::invalidCredentials);
  EXPECT_EQ(offlineLoginMessage(wrong), "Credenciais offline inválidas");
  // A refused attempt leaves the state where logout put it, so the next attempt starts from the
  // same point.
  EXPECT_EQ(status().state, AuthState::initial);

  const OfflineLoginResult right = await(
      notifier().tryOfflineLoginWithTenants(EmailIdentity("operador@demo.local"), "demo-pass-1"));
  EXPECT_EQ(right, OfflineLoginResult::success);
  EXPECT_EQ(status().state, AuthState::authenticated);
  EXPECT_TRUE(status().isOfflineMode);
  EXPECT_EQ(status().user->tenant.name, "Cantina Demonstração");
  EXPECT_EQ(container_->read(userStoresProvider),
            (std::vector<AuthStore>{{kStore, "Cantina Centro"}}));
  ASSERT_TRUE(notifier().getCredentials());
  EXPECT_EQ(notifier().getCredentials()->tenantId, kTenant);
}

// keepLocalCopies is left out here on purpose of the second half: the credentials are known, the
// tenant is not.
TEST_F(OfflineSignInStandinTest, OfflineSignInNeedsTheSameIdentityAndASynchronisedTenant) {
  await(notifier().preAuthenticate(EmailIdentity("operador@demo.local"), "demo-pass-1"));
  ASSERT_EQ(status().state, AuthState::authenticated);
  await(notifier().logout());
  server_.reset();

  // Right password, another e-mail.
  EXPECT_EQ(await(notifier().tryOfflineLoginWithTenants(EmailIdentity("outro@demo.local"),
                                                        "demo-pass-1")),
            OfflineLoginResult::invalidCredentials);
  // Right identity and password, but no tenant was ever synchronised here.
  const OfflineLoginResult result = await(
      notifier().tryOfflineLoginWithTenants(EmailIdentity("operador@demo.local"), "demo-pass-1"));
  // The different result shows the order of the checks. A wrong identity is refused as invalid
  // credentials even with no tenant stored, and the tenant lookup counts only once the credentials
  // match.
  EXPECT_EQ(result, OfflineLoginResult::noCachedTenants);
  EXPECT_EQ(offlineLoginMessage(result), "Conecte-se à internet para acessar pela primeira vez");
}

}  // namespace
}  // namespace offline_sign_in_standin_test
}  // namespace pdv
