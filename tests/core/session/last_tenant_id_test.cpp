/*
 * Checks that the last tenant's id is read from the stored user document, and that gaps in the
 * document are told apart from a document of the wrong type.
 */
#include "core/session/last_tenant_id.h"

#include <gtest/gtest.h>

#include "core/store/preferences_service.h"

namespace pdv {
namespace last_tenant_id_test {
namespace {

TEST(LastTenantIdTest, ReadsTheStoredUsersTenant) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> expected;
  };
  // Each row gets one level further into the document. The numeric id 7 counts as missing and is
  // not turned into text.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {R"({"id":"u1"})", std::nullopt},
      {R"({"id":"u1","tenant":null})", std::nullopt},
      {R"({"id":"u1","tenant":{}})", std::nullopt},
      {R"({"id":"u1","tenant":{"id":7}})", std::nullopt},
      {R"({"id":"u1","tenant":{"id":"t1"}})", "t1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<none>"));
    auto store = PreferencesStore::inMemory();
    if (c.stored) {
      store->setString("auth_user_data", *c.stored);
    }
    EXPECT_EQ(lastTenantIdFromPreferences(PreferencesService(store)), c.expected);
  }
  auto store = PreferencesStore::inMemory();
  // An array in place of the user object is an error, while a missing tenant only gives no value.
  store->setString("auth_user_data", "[]");
  EXPECT_THROW(lastTenantIdFromPreferences(PreferencesService(store)), PreferenceTypeError);
}

}  // namespace
}  // namespace last_tenant_id_test
}  // namespace pdv
