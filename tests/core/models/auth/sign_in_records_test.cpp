/*
 * Checks how the replies of a sign-in are read and what is made of them: tokens, memberships,
 * tenant pages, the chosen workspace and the stored user. Reading a reply is lenient about absent
 * or null fields but throws on a value of the wrong type. Whether the tokens are usable is a
 * separate question, asked through isComplete() or ensureComplete() after parsing. AuthUser is
 * stricter, since several of its keys must be present.
 */
#include <gtest/gtest.h>

#include "core/exceptions/app_exception.h"
#include "core/models/auth/auth_permission.h"
#include "core/models/auth/auth_user.h"
#include "core/models/auth/login_result.h"
#include "core/models/auth/tenant_page.h"
#include "core/models/auth/token_pair.h"
#include "core/models/json/json_format_error.h"
#include "tests/core/models/people_fixtures.h"

namespace pdv {
namespace sign_in_records_test {
namespace {

using test::people::compact;
using test::people::fixture;
using test::people::json;

// Both tokens contain the word "secret", which the test of the developer views searches for. The
// first reply below repeats them literally, so the texts must be changed together.
constexpr const char* kAccess = "eyJhbGciOiJIUzI1NiJ9.access-secret";
constexpr const char* kRefresh = "refresh-secret-0c41";

TEST(SignInReplies, LoginReplyReadsTolerantly) {
  const LoginResult full = LoginResult::fromJson(json(
      R"({"access_token":"eyJhbGciOiJIUzI1NiJ9.access-secret","refresh_token":"refresh-secret-0c41",)"
      R"("token_type":"Bearer","expires_in":3600,)"
      R"("user":{"id":"u1","name":"Marta","email":"m@example.com","username":null},)"
      R"("scope":{"tenant_id":"t1"},"roles":["admin"],)"
      R"("memberships":[{"permission_id":"p1","kind":"tenant","tenant_id":"t1","tenant_name":"Boa Vista",)"
      R"("partner_id":"pa","partner_name":"Parceiro","roles":["a","b"]},{"tenant_id":"t2"}]})"));
  EXPECT_EQ(full.tokens.accessToken, kAccess);
  EXPECT_EQ(full.tokens.refreshToken, kRefresh);
  EXPECT_EQ(full.tokens.expiresIn, 3600);
  EXPECT_EQ(full.id, "u1");
  EXPECT_EQ(full.email, "m@example.com");
  EXPECT_FALSE(full.username);
  EXPECT_EQ(full.tenantId, "t1");
  ASSERT_EQ(full.memberships.size(), 2u);
  EXPECT_EQ(full.memberships[0].tenantName, "Boa Vista");
  // A missing permission id reads as an empty string, while a missing tenant name stays an empty
  // optional, so callers test the two differently.
  EXPECT_EQ(full.memberships[1].permissionId, "");
  EXPECT_FALSE(full.memberships[1].tenantName);

  // Only the tokens are given here. The absent user, scope and roles are no error, and a null
  // membership list reads as an empty one.
  const LoginResult bare =
      LoginResult::fromJson(json(R"({"access_token":"a","refresh_token":"r","memberships":null})"));
  EXPECT_EQ(bare.id, "");
  EXPECT_EQ(bare.name, "");
  EXPECT_FALSE(bare.email || bare.username || bare.tenantId);
  EXPECT_TRUE(bare.memberships.empty());
  EXPECT_EQ(bare.tokens.accessToken, "a");
  EXPECT_EQ(bare.tokens.expiresIn, 0);

  // A fractional lifetime loses its fraction, 3600.5 becoming 3600, and the missing access token
  // becomes an empty string without a throw.
  const TokenPair refresh =
      TokenPair::fromJson(json(R"({"refresh_token":"r","expires_in":3600.5})"));
  EXPECT_EQ(refresh.accessToken, "");
  EXPECT_EQ(refresh.expiresIn, 3600);
}

TEST(SignInReplies, ValuesOfTheWrongTypeFail) {
  // Each reply has exactly one value of the wrong type, at varying depth. There is no conversion,
  // so "3600" in quotes fails as a number. A null inside a roles list also fails, although null is
  // accepted for a whole field such as memberships.
  const char* cases[] = {
      R"({"access_token":12})",
      R"({"refresh_token":false})",
      R"({"token_type":1})",
      R"({"expires_in":"3600"})",
      R"({"user":"u1"})",
      R"({"user":{"id":5}})",
      R"({"user":{"email":[]}})",
      R"({"scope":[]})",
      R"({"scope":{"tenant_id":1}})",
      R"({"roles":["admin",1]})",
      R"({"roles":"admin"})",
      R"({"memberships":{}})",
      R"({"memberships":["p1"]})",
      R"({"memberships":[{"kind":3}]})",
      R"({"memberships":[{"partner_name":{}}]})",
      R"({"memberships":[{"roles":[null]}]})",
  };
  for (const char* reply : cases) {
    EXPECT_THROW((void)LoginResult::fromJson(json(reply)), JsonFormatError) << reply;
  }
  EXPECT_THROW((void)TenantPage::fromJson(json(R"({"items":[1]})"), 1), JsonFormatError);
  EXPECT_THROW((void)TenantPage::fromJson(json(R"({"meta":{"pages":"3"}})"), 1), JsonFormatError);
  EXPECT_THROW((void)TenantPage::fromJson(json(R"({"items":[{"id":7}]})"), 1), JsonFormatError);
}

TEST(SignInReplies, AnEmptyTokenIsNeverASuccessfulSignIn) {
  // An absent, null or empty token all count as missing, and one missing token of the two is
  // enough to make the pair incomplete. Parsing succeeds in every row; the refusal comes from
  // ensureComplete().
  const struct {
    const char* reply;
    bool complete;
  } cases[] = {
      {R"({"access_token":"a","refresh_token":"r"})", true},
      {R"({"refresh_token":"r"})", false},
      {R"({"access_token":"a"})", false},
      {R"({"access_token":"","refresh_token":"r"})", false},
      {R"({"access_token":null,"refresh_token":null})", false},
      {R"({})", false},
  };
  for (const auto& c : cases) {
    const TokenPair tokens = TokenPair::fromJson(json(c.reply));
    EXPECT_EQ(tokens.isComplete(), c.complete) << c.reply;
    if (c.complete) {
      EXPECT_NO_THROW(tokens.ensureComplete());
    } else {
      try {
        tokens.ensureComplete();
        // Reached only if ensureComplete() returns normally, since a throw jumps straight to the
        // handler.
        ADD_FAILURE() << "accepted " << c.reply;
      } catch (const AppException& e) {
        EXPECT_EQ(e.code(), "SIGN_IN_TOKENS_MISSING");
      }
    }
  }
}

TEST(SignInReplies, DeveloperViewsNeverShowTokens) {
  const LoginResult login = LoginResult::fromJson(
      json(std::string(R"({"access_token":")") + kAccess + R"(","refresh_token":")" + kRefresh +
           R"(","expires_in":60,"user":{"id":"u1","name":"M"}})"));
  const std::string shown = compact(login.describe());
  EXPECT_EQ(shown.find(kAccess), std::string::npos);
  EXPECT_EQ(shown.find(kRefresh), std::string::npos);
  // The two searches above find only whole tokens. This one also catches a shortened token that
  // still shows its "secret" part.
  EXPECT_EQ(shown.find("secret"), std::string::npos);
  EXPECT_EQ(compact(login.tokens.describe()),
            R"({"accessToken":"<redacted>","refreshToken":"<redacted>","expiresIn":60})");
  // Empty tokens are shown as empty, not as redacted, so a developer can tell a missing token from
  // a hidden one.
  EXPECT_EQ(compact(TokenPair{}.describe()),
            R"({"accessToken":"","refreshToken":"","expiresIn":0})");
}

TEST(SignInReplies, TenantPages) {
  // Entries with an empty or absent id are skipped, leaving t1 and t2 out of four; a missing name
  // is kept as an empty string. Without meta the page count falls back to the requested page, 3,
  // so there is nothing more to load.
  const TenantPage noMeta = TenantPage::fromJson(
      json(R"({"items":[{"id":"t1","name":"A"},{"id":""},{"name":"no id"},{"id":"t2"}]})"), 3);
  ASSERT_EQ(noMeta.items.size(), 2u);
  EXPECT_EQ(noMeta.items[0].id, "t1");
  EXPECT_EQ(noMeta.items[1].name, "");
  EXPECT_EQ(noMeta.pages, 3);
  EXPECT_FALSE(noMeta.hasMore());

  // The page count 4.2 reads as 4, and with page 2 requested more pages remain. A null item list
  // is just an empty page.
  const TenantPage more = TenantPage::fromJson(json(R"({"items":null,"meta":{"pages":4.2}})"), 2);
  EXPECT_TRUE(more.items.empty());
  EXPECT_EQ(more.pages, 4);
  EXPECT_TRUE(more.hasMore());
  EXPECT_EQ(TenantPage::fromJson(json(R"({"meta":null})"), 1).pages, 1);
}

TEST(SignInReplies, WorkspaceChoices) {
  // A membership becomes a workspace choice only with a tenant id that is present and not empty; a
  // permission id alone is not enough.
  Membership m;
  m.permissionId = "p1";
  EXPECT_FALSE(AuthPermission::fromMembership(m));
  m.tenantId = "";
  EXPECT_FALSE(AuthPermission::fromMembership(m));
  m.tenantId = "t1";
  const auto chosen = AuthPermission::fromMembership(m);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->permissionId, "p1");
  EXPECT_EQ(chosen->tenantId, "t1");
  EXPECT_EQ(chosen->tenantName, "");

  const AuthPermission browsed = AuthPermission::fromTenantSummary(TenantSummary{"t9", "Nove"});
  // A tenant picked from a list has no membership behind it, so its tenant id also serves as the
  // permission id.
  EXPECT_EQ(browsed.permissionId, "t9");
  EXPECT_EQ(browsed.tenantId, "t9");
  EXPECT_EQ(browsed.tenantName, "Nove");
}

TEST(AuthUser, RoundTripDefaultsAndStrictness) {
  test::people::expectStableRoundTrip<AuthUser>("auth_user.json");

  // Keys the model does not know, here loginMode and typedTenant, are ignored and not written
  // back. A null email is left out of the output, while the defaults for stores and isActive are
  // written explicitly.
  const AuthUser bare = AuthUser::fromJson(
      json(R"({"id":"u1","name":"Marta","email":null,"tenant":{"id":"t","name":"","company":"t"},)"
           R"("loginMode":"company","typedTenant":"boavista"})"));
  EXPECT_TRUE(bare.stores.empty());
  EXPECT_TRUE(bare.isActive);
  EXPECT_EQ(compact(bare.toJson()),
            R"({"id":"u1","name":"Marta","tenant":{"id":"t","name":"","company":"t"},)"
            R"("stores":[],"isActive":true})");

  // In order: no id, no name, no tenant, a tenant without company, a store with only an id, and a
  // text where a boolean belongs. An empty tenant name is accepted, so the key must exist but may
  // hold "".
  const char* failing[] = {
      R"({"name":"M","tenant":{"id":"t","name":"","company":"t"}})",
      R"({"id":"u","tenant":{"id":"t","name":"","company":"t"}})",
      R"({"id":"u","name":"M"})",
      R"({"id":"u","name":"M","tenant":{"id":"t","name":""}})",
      R"({"id":"u","name":"M","tenant":{"id":"t","name":"","company":"t"},"stores":[{"id":"s"}]})",
      R"({"id":"u","name":"M","tenant":{"id":"t","name":"","company":"t"},"isActive":"yes"})",
  };
  for (const char* text : failing) {
    EXPECT_THROW((void)AuthUser::fromJson(json(text)), JsonFormatError) << text;
  }
}

}  // namespace
}  // namespace sign_in_records_test
}  // namespace pdv
