/*
 * Checks how tenant, user, permission and group records are read from JSON and written back, and
 * how a grant together with its groups decides whether an action needs a manager PIN. The
 * optional-key and failure tests load a fixture, change a key in the parsed object and pass it to
 * the record's fromJson, so the rest of the row stays valid and the outcome can be tied to that
 * change. Written records are compared as compact text, which makes key order part of the
 * expectation. The PIN test builds its groups in memory instead.
 */
#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "core/models/people/group_model.h"
#include "core/models/people/permission_model.h"
#include "core/models/people/tenant_model.h"
#include "core/models/people/user_model.h"
#include "tests/core/models/people_fixtures.h"

namespace pdv {
namespace people_records_test {
namespace {

using test::people::compact;
using test::people::fixture;
using test::people::json;

TEST(PeopleRecords, FixturesRoundTripByteForByte) {
  test::people::expectStableRoundTrip<TenantModel>("tenant_model.json");
  test::people::expectStableRoundTrip<UserModel>("user_model.json");
  test::people::expectStableRoundTrip<PermissionModel>("permission_model.json");
  test::people::expectStableRoundTrip<GroupModel>("group_model.json");
}

// A key left out and a key set to null must give the same defaults, and the writer emits all five
// of them, so a row that came in bare goes out complete. The dates gain milliseconds on the way:
// 00:00:00Z is written as 00:00:00.000Z.
TEST(PeopleRecords, GroupDefaultsAreReadAndAlwaysWritten) {
  constexpr const char* kBare =
      R"({"id":"g","tenant_id":"t","name":"Caixa","created_at":"2024-01-01T00:00:00Z",)"
      R"("updated_at":"2024-01-01T00:00:00Z"})";
  constexpr const char* kWritten =
      R"({"id":"g","tenant_id":"t","name":"Caixa","apps":[],"roles":[],"confirmable":[],)"
      R"("pin_set":false,"is_active":true,"created_at":"2024-01-01T00:00:00.000Z",)"
      R"("updated_at":"2024-01-01T00:00:00.000Z"})";
  EXPECT_EQ(compact(GroupModel::fromJson(json(kBare)).toJson()), kWritten);

  boost::json::object nulls = json(kBare);
  for (const char* key : {"apps", "roles", "confirmable", "pin_set", "is_active"}) {
    // The bare row has none of these keys, so the assignment inserts them as explicit nulls.
    nulls[key] = nullptr;
  }
  EXPECT_EQ(compact(GroupModel::fromJson(nulls).toJson()), kWritten);

  // A group built in code has to start with the same values as a bare row, or the two ways of
  // making one would behave differently.
  const GroupModel made;
  EXPECT_TRUE(made.apps.empty() && made.roles.empty() && made.confirmable.empty());
  EXPECT_FALSE(made.pinSet);
  EXPECT_TRUE(made.isActive);
}

TEST(PeopleRecords, GrantOptionalTenantAndPartner) {
  boost::json::object grant = fixture("permission_model.json");
  // One optional id is removed and the other set to null, so both ways of saying "none" are
  // covered. The store list is different: it may be empty but must be present, and an empty one is
  // still written.
  grant.stable_erase("tenant_id");
  grant["partner_id"] = nullptr;
  grant["store_ids"] = boost::json::array{};
  const PermissionModel read = PermissionModel::fromJson(grant);
  EXPECT_FALSE(read.tenantId);
  EXPECT_FALSE(read.partnerId);
  EXPECT_TRUE(read.storeIds.empty());
  EXPECT_FALSE(read.opensWorkspace());
  const boost::json::object written = read.toJson();
  EXPECT_FALSE(written.contains("tenant_id"));
  EXPECT_FALSE(written.contains("partner_id"));
  EXPECT_EQ(compact(written.at("store_ids")), "[]");

  // An empty tenant id passes the reader, being a string, but opens no workspace, just like a
  // missing one.
  grant["tenant_id"] = "";
  EXPECT_FALSE(PermissionModel::fromJson(grant).opensWorkspace());
}

TEST(PeopleRecords, ReaderFailures) {
  struct Case {
    const char* fixture;
    const char* key;
    const char* value;  // nullptr removes the key
  };
  // The values are JSON text, so "7" stands for the number 7. In the list cases a single wrong
  // element, such as the 2 after "store-1", rejects the whole row.
  const Case cases[] = {
      {"user_model.json", "is_active", nullptr},
      {"user_model.json", "name", "7"},
      {"tenant_model.json", "partner_id", nullptr},
      {"tenant_model.json", "palette", "null"},
      {"permission_model.json", "store_ids", nullptr},
      {"permission_model.json", "store_ids", R"(["store-1", 2])"},
      {"permission_model.json", "group_ids", R"("group-1")"},
      {"permission_model.json", "tenant_id", "12"},
      {"group_model.json", "confirmable", R"(["cancel_orders", null])"},
      {"group_model.json", "pin_set", R"("true")"},
      {"group_model.json", "created_at", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.key);
    boost::json::object row = fixture(c.fixture);
    if (c.value == nullptr) {
      row.stable_erase(c.key);
    } else {
      row[c.key] = parseJsonText(c.value);
    }
    const auto read = [&] {
      // The view makes == compare characters instead of pointers. A file name not tested for here
      // falls through to GroupModel, so a case for another record type needs its own branch.
      const std::string_view f = c.fixture;
      if (f == "user_model.json") {
        (void)UserModel::fromJson(row);
      } else if (f == "tenant_model.json") {
        (void)TenantModel::fromJson(row);
      } else if (f == "permission_model.json") {
        (void)PermissionModel::fromJson(row);
      } else {
        (void)GroupModel::fromJson(row);
      }
    };
    try {
      read();
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const JsonFormatError& e) {
      // The key is searched with its quotes, so a message that merely contains the word inside a
      // longer name does not count.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""), std::string::npos)
          << e.what();
    }
  }
}

TEST(PeopleRecords, ManagerPinIsAskedOnlyByActiveListedGroupsWithAPin) {
  const auto group = [](const char* id, const char* tenant, bool pinSet, bool active) {
    GroupModel g;
    g.id = id;
    g.tenantId = tenant;
    g.pinSet = pinSet;
    g.isActive = active;
    // The built groups confirm this one action only, which is why "delete_items_orders" serves as
    // the key that needs no PIN.
    g.confirmable = {"cancel_orders"};
    return g;
  };
  PermissionModel grant = PermissionModel::fromJson(fixture("permission_model.json"));
  // The order matters for the last check, and "unknown" matches no group that is passed in.
  grant.groupIds = {"cashiers", "managers", "unknown"};

  struct Case {
    const char* name;
    std::vector<GroupModel> groups;
    const char* key;
    bool needsPin;
  };
  const Case cases[] = {
      {"pin set and key confirmable",
       {group("managers", "tenant-1", true, true)},
       "cancel_orders",
       true},
      {"key not confirmable",
       {group("managers", "tenant-1", true, true)},
       "delete_items_orders",
       false},
      {"confirmable but no pin",
       {group("managers", "tenant-1", false, true)},
       "cancel_orders",
       false},
      {"inactive group", {group("managers", "tenant-1", true, false)}, "cancel_orders", false},
      {"group of another tenant",
       {group("managers", "tenant-2", true, true)},
       "cancel_orders",
       false},
      {"group not listed by the grant",
       {group("owners", "tenant-1", true, true)},
       "cancel_orders",
       false},
      {"one of several",
       {group("cashiers", "tenant-1", false, true), group("managers", "tenant-1", true, true)},
       "cancel_orders",
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(actionNeedsManagerPin(&grant, c.groups, "tenant-1", c.key), c.needsPin) << c.name;
  }
  // The groups and key are those of the first case, which does need a PIN, so the answer changes
  // only because the grant is null here and inactive below.
  EXPECT_FALSE(actionNeedsManagerPin(nullptr, cases[0].groups, "tenant-1", "cancel_orders"));
  grant.isActive = false;
  EXPECT_FALSE(actionNeedsManagerPin(&grant, cases[0].groups, "tenant-1", "cancel_orders"));

  // Groups come in the grant's order, unknown ids skipped.
  grant.isActive = true;
  // The groups are passed in the opposite order to the grant's ids, so a result that followed this
  // vector would put "managers" first.
  const std::vector<GroupModel> both{group("managers", "tenant-1", true, true),
                                     group("cashiers", "tenant-1", false, true)};
  const auto mine = groupsOfGrant(grant, both, "tenant-1");
  // The assertion ends the test on a wrong size, before the indexing below could run past the end.
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0]->id, "cashiers");
  EXPECT_EQ(mine[1]->id, "managers");
}

}  // namespace
}  // namespace people_records_test
}  // namespace pdv
