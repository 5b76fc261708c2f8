#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/exceptions/auth_exception.h"
#include "core/exceptions/network_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/net/soup_http_client.h"
#include "pdv/session/auth_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_home.h"
#include "tools/standin-server/standin_auth.h"

namespace pdv {
namespace auth_service_standin_test {
namespace {

// Built from the source directory, so the fixtures are found whatever directory the tests run in.
const std::string kDemoDir = (pdv::test::sourceDir() / "tools/standin-server/demo").string();

// The sign-in client against the stand-in server's sign-in API, on one main
// loop and one virtual clock.
class AuthServiceStandinTest : public test::SyncHarness {
 protected:
  AuthServiceStandinTest() {
    server_->loadFixtures(kDemoDir);
    auth_.emplace(*server_, standin::StandinAuthOptions{.password = "senha-de-teste"});
  }

  // The scheduler pointer has an empty owner and merely points at the fixture's time_, so it never
  // deletes it. In return, a client must not outlive the fixture.
  AuthService service() {
    return AuthService(server_->baseUrl(),
                       std::make_shared<SoupHttpClient>(
                           std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_)));
  }

  // Needs at least one recorded request. The reference is fetched anew on each call, so it is the
  // newest request at that moment.
  const standin::RestRequest& last() const { return server_->restRequests().back(); }

  // Runs the task to its end and keeps what it threw, leaving the caller to choose the type to
  // catch. Null means the task succeeded, and std::rethrow_exception requires a non-null pointer.
  template <class T>
  std::exception_ptr failureOf(Task<T> task) {
    try {
      await(std::move(task));
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  // Optional because it is built in the constructor's body, once the fixtures are loaded. As a
  // member of the derived class it is destroyed before the base's server, which it was built on.
  std::optional<standin::StandinAuth> auth_;
};

TEST_F(AuthServiceStandinTest, LoginSendsTheIdentityFirstThenPasswordScopeAndApp) {
  AuthService client = service();
  struct Case {
    LoginIdentity identity;
    const char* body;
  };
  // Tenant, username and email are trimmed and lowercased, so "  Cantina-DEMO " is sent as
  // "cantina-demo"; the password goes out unchanged. Bodies are compared as text, so the order of
  // the keys counts too.
  const Case cases[] = {
      {CompanyIdentity("  Cantina-DEMO ", " Operador "),
       R"({"tenant":"cantina-demo","username":"operador","password":"senha-de-teste","scope":"tenant","app":"pdv"})"},
      {EmailIdentity(" Operador@Demo.LOCAL "),
       R"({"email":"operador@demo.local","password":"senha-de-teste","scope":"tenant","app":"pdv"})"},
  };
  for (const Case& c : cases) {
    const LoginResult result = await(client.login(c.identity, "senha-de-teste"));
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().path, "/auth/login");
    EXPECT_EQ(last().body, c.body);
    EXPECT_EQ(result.tokens.accessToken, server_->token());
    EXPECT_FALSE(result.tokens.refreshToken.empty());
    EXPECT_EQ(result.email, "operador@demo.local");
    EXPECT_EQ(result.tenantId, "11111111-1111-4111-8111-111111111111");
    ASSERT_EQ(result.memberships.size(), 1u);
  }
}

TEST_F(AuthServiceStandinTest, AFailedReplyCarriesItsLabelStatusAndServerMessage) {
  AuthService client = service();
  // A wrong password against the real handler: 401 with the server's text.
  std::exception_ptr error =
      failureOf(client.login(EmailIdentity("operador@demo.local"), "errada"));
  try {
    std::rethrow_exception(error);
  } catch (const AuthException& e) {
    EXPECT_EQ(e.message(), "Login failed");
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(e.serverMessage(), "Credenciais inválidas");
  }

  struct Case {
    const char* path;
    boost::json::value body;
    unsigned status;
    std::optional<std::string> serverMessage;
  };
  // Server text is taken only from a "detail" field. A bare JSON string, or an object with just
  // {"code":7}, still gives the label and the status, but no server message.
  const Case cases[] = {
      {"/auth/refresh", "tente depois", 500, std::nullopt},
      {"/auth/refresh", boost::json::object{{"code", 7}}, 503, std::nullopt},
      {"/auth/refresh", boost::json::object{{"detail", "Em manutenção"}}, 502, "Em manutenção"},
  };
  for (const Case& c : cases) {
    // Installed again for each row, replacing the handler before it. Capturing the row by
    // reference works because the refresh is awaited within the same pass.
    server_->handleRest("POST", c.path, [&c](const standin::RestRequest&) {
      return standin::RestResponse::json(c.body, c.status);
    });
    try {
      std::rethrow_exception(failureOf(client.refresh("r1")));
    } catch (const AuthException& e) {
      EXPECT_EQ(e.message(), "Token refresh failed");
      EXPECT_EQ(e.statusCode(), static_cast<int>(c.status));
      EXPECT_EQ(e.serverMessage(), c.serverMessage);
    }
  }
}

TEST_F(AuthServiceStandinTest, TokenCallsSendTheirBodies) {
  AuthService client = service();
  const LoginResult login =
      await(client.login(EmailIdentity("operador@demo.local"), "senha-de-teste"));
  const std::string refresh = login.tokens.refreshToken;

  // The refresh returns a new pair, and the switch below sends the refresh token from that pair,
  // not the one from the login.
  const TokenPair renewed = await(client.refresh(refresh));
  EXPECT_EQ(last().path, "/auth/refresh");
  EXPECT_EQ(last().body, R"({"refresh_token":")" + refresh + R"("})");
  EXPECT_EQ(renewed.expiresIn, 3600);

  await(client.switchTenant(renewed.refreshToken, "11111111-1111-4111-8111-111111111111"));
  EXPECT_EQ(last().path, "/auth/switch");
  EXPECT_EQ(last().body, R"({"refresh_token":")" + renewed.refreshToken +
                             R"(","tenant_id":"11111111-1111-4111-8111-111111111111"})");

  await(client.requestPasswordRecovery("operador@demo.local"));
  EXPECT_EQ(last().body, R"({"email":"operador@demo.local","audience":"tenant"})");
  await(client.confirmPasswordReset("nova-senha-1", "standin-reset-token"));
  EXPECT_EQ(last().path, "/auth/reset-password");
  EXPECT_EQ(last().body, R"({"token":"standin-reset-token","password":"nova-senha-1"})");

  // A revoked refresh token is refused.
  auth_->revokeRefreshTokens();
  try {
    std::rethrow_exception(failureOf(client.refresh(renewed.refreshToken)));
  } catch (const AuthException& e) {
    EXPECT_EQ(e.statusCode(), 401);
  }
}

// A server started again on its sessions file takes the refresh tokens the
// earlier run issued, as a real server keeps its sessions, and goes on
// numbering after them; a token it never issued stays refused.
TEST_F(AuthServiceStandinTest, SessionsKeptInTheirFileOutliveTheServer) {
  test::TempHome home;
  const std::filesystem::path file = home.dataDir() / "pushes-sessions.jsonl";
  // The folder for the sessions file is created before the first server is given its path.
  std::filesystem::create_directories(file.parent_path());
  std::string earlier;
  {
    // The inner scope destroys client, handlers and server before the second server starts, so the
    // file is the only way the earlier token can reach it.
    standin::StandinServer first;
    first.loadFixtures(kDemoDir);
    standin::StandinAuth auth(first, {.password = "senha-de-teste", .sessionsFile = file});
    AuthService client(first.baseUrl(), std::make_shared<SoupHttpClient>(std::shared_ptr<Scheduler>(
                                            std::shared_ptr<void>(), &time_)));
    earlier = await(client.login(EmailIdentity("operador@demo.local"), "senha-de-teste"))
                  .tokens.refreshToken;
  }
  // A line written half by a run cut off is passed over.
  std::ofstream(file, std::ios::app) << "{\"refresh_tok";

  standin::StandinServer again;
  again.loadFixtures(kDemoDir);
  standin::StandinAuth auth(again, {.password = "senha-de-teste", .sessionsFile = file});
  AuthService client(again.baseUrl(), std::make_shared<SoupHttpClient>(std::shared_ptr<Scheduler>(
                                          std::shared_ptr<void>(), &time_)));
  const TokenPair renewed = await(client.refresh(earlier));
  EXPECT_NE(renewed.refreshToken, earlier);
  // The list begins with the token read from the file, followed by the one just issued; the broken
  // line adds no entry.
  EXPECT_EQ(auth.issuedRefreshTokens(), (std::vector<std::string>{earlier, renewed.refreshToken}));
  try {
    // A token in the server's own style that neither run issued, so looking right is not enough to
    // be accepted.
    std::rethrow_exception(failureOf(client.refresh("standin-refresh-999")));
  } catch (const AuthException& e) {
    EXPECT_EQ(e.statusCode(), 401);
  }
}

TEST_F(AuthServiceStandinTest, StoresComeFromTheTenantsPermissionOrElseTheStoreList) {
  AuthService client = service();
  const std::string tenant = "11111111-1111-4111-8111-111111111111";
  const auto stores = await(client.getMyStores(server_->token(), tenant));
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0].name, "Cantina Centro");
  EXPECT_EQ(stores[1].name, "Cantina Shopping");
  // A single request means /stores was not asked: a permission item for this tenant already
  // supplied the stores.
  ASSERT_EQ(server_->restRequests().size(), 1u) << "the permission item answered";
  EXPECT_EQ(last().path, "/users/me/permissions");
  EXPECT_EQ(last().query, (std::vector<std::pair<std::string, std::string>>{
                              {"kind", "tenant"}, {"q", tenant}, {"limit", "120"}}));
  // The access token travels in the bearer header, not in the query.
  EXPECT_EQ(last().authorization, "Bearer " + server_->token());

  // No item names the tenant: /stores, whose repeated id renames in place.
  server_->handleRest("GET", "/users/me/permissions", [](const standin::RestRequest&) {
    return standin::RestResponse::json(boost::json::parse(R"({"items":[{"tenant_id":"other"}]})"));
  });
  server_->handleRest("GET", "/stores", [](const standin::RestRequest&) {
    return standin::RestResponse::json(boost::json::parse(
        R"({"items":[{"id":"a","name":"A"},{"name":"sem id"},{"id":"b"},{"id":"a","name":"A2"}]})"));
  });
  const auto fallback = await(client.getMyStores(server_->token(), tenant));
  EXPECT_EQ(last().path, "/stores");
  EXPECT_EQ(last().query, (std::vector<std::pair<std::string, std::string>>{{"limit", "120"}}));
  // Traced through the reply: "a" enters as "A", the item without an id is skipped, "b" has no
  // name and gets an empty one, and the second "a" renames the first entry to "A2". The result
  // keeps the order of first appearance.
  EXPECT_EQ(fallback, (std::vector<AuthStore>{{"a", "A2"}, {"b", ""}}));
}

TEST_F(AuthServiceStandinTest, TenantPagesSendTheTrimmedNameOnlyWhenThereIsOne) {
  AuthService client = service();
  // Three spaces trim to nothing, so the query has no name parameter at all, where an empty one
  // might be read as a filter.
  await(client.getReachableTenants(server_->token(), 1, std::string("   ")));
  EXPECT_EQ(last().query,
            (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"limit", "60"}}));
  const TenantPage page =
      await(client.getReachableTenants(server_->token(), 3, std::string(" Cantina ")));
  EXPECT_EQ(last().query, (std::vector<std::pair<std::string, std::string>>{
                              {"page", "3"}, {"limit", "60"}, {"name", "Cantina"}}));
  EXPECT_EQ(page.page, 3);

  const TenantPage first = await(client.getReachableTenants(server_->token()));
  ASSERT_EQ(first.items.size(), 1u);
  EXPECT_EQ(first.items[0].name, "Cantina Demonstração");
  // The demo's single tenant fits on one page, so nothing is left to load.
  EXPECT_FALSE(first.hasMore());
}

TEST_F(AuthServiceStandinTest, ASilentServerEndsInTheTimeLimitOnVirtualTime) {
  AuthService client = service();
  // The reply is due after 61 seconds, one more than the client waits, so the time limit has to
  // end the call.
  server_->handleRest("POST", "/auth/login", [](const standin::RestRequest&) {
    return standin::RestResponse::json(boost::json::object{}).after(std::chrono::seconds(61));
  });
  const auto started = time_.nowUtc();
  try {
    std::rethrow_exception(failureOf(client.login(EmailIdentity("a@b.c"), "x")));
  } catch (const NetworkException& e) {
    EXPECT_EQ(e.kind(), NetworkException::Kind::timeout);
  }
  // The virtual clock shows that the client gave up at exactly 60 seconds and did not wait for the
  // late reply.
  EXPECT_EQ(time_.nowUtc() - started, std::chrono::seconds(60));
}

TEST_F(AuthServiceStandinTest, ASuccessThatIsNotAnObjectIsAFormatError) {
  AuthService client = service();
  server_->handleRest("POST", "/auth/refresh", [](const standin::RestRequest&) {
    return standin::RestResponse::json(boost::json::array{1, 2});
  });
  // The array is valid JSON and the reply is no HTTP failure, so the error concerns the shape of
  // the data and is not an AuthException.
  EXPECT_THROW(await(client.refresh("r")), JsonFormatError);
}

}  // namespace
}  // namespace auth_service_standin_test
}  // namespace pdv
