/*
 * Checks how courier and table records are read from JSON and written back, starting from one
 * fixture for each. Unchanged fixtures must survive a round trip; the other tests alter a fixture
 * and expect a truncated number, an omitted key or a JsonFormatError. The last test clears one
 * field of a copy and confirms that the stored courier is untouched.
 */
#include <gtest/gtest.h>

#include "core/models/courier/courier_model.h"
#include "core/models/json/json_format_error.h"
#include "core/models/table/table_model.h"
#include "tests/core/models/people_fixtures.h"

namespace pdv {
namespace courier_and_table_test {
namespace {

using test::people::compact;
using test::people::fixture;

TEST(CourierAndTable, FixturesRoundTripByteForByte) {
  test::people::expectStableRoundTrip<CourierModel>("courier_model.json");
  test::people::expectStableRoundTrip<TableModel>("table_model.json");
}

TEST(CourierAndTable, NumbersAreTruncatedAndOptionalKeysLeftOut) {
  boost::json::object courier = fixture("courier_model.json");
  // The fraction is cut off: 1250.9 gives 1250, where rounding would give 1251.
  courier["payout_percent_bps"] = 1250.9;
  EXPECT_EQ(CourierModel::fromJson(courier).payoutPercentBps, 1250);
  for (const char* key : {"phone", "payout_percent_bps", "account_id"}) {
    // stable_erase keeps the remaining keys in order; plain erase would move the last key into the
    // gap.
    courier.stable_erase(key);
  }
  const std::string written = compact(CourierModel::fromJson(courier).toJson());
  for (const char* key : {"phone", "payout_percent_bps", "account_id"}) {
    // An absent optional key must stay absent when written; a null in its place would fail here.
    EXPECT_EQ(written.find(key), std::string::npos) << key;
  }

  boost::json::object table = fixture("table_model.json");
  // A whole number stored as a double is accepted and written back in the fixture's form, without
  // a decimal part.
  table["number"] = 7.0;
  EXPECT_EQ(compact(TableModel::fromJson(table).toJson()), compact(fixture("table_model.json")));
}

TEST(CourierAndTable, ReaderFailures) {
  // Each value is JSON text, so the quotes inside R"("7")" make a string, whereas "1" is the
  // number 1 and no boolean.
  const struct {
    bool courier;
    const char* key;
    const char* value;  // nullptr removes the key
  } cases[] = {
      {true, "is_active", nullptr},
      {false, "is_active", nullptr},
      {true, "payout_percent_bps", R"("1250")"},
      {false, "number", R"("7")"},
      {true, "is_active", "1"},
      {false, "store_id", nullptr},
      {true, "created_at", R"("01/03/2024")"},
  };
  for (const auto& c : cases) {
    boost::json::object row = fixture(c.courier ? "courier_model.json" : "table_model.json");
    if (c.value == nullptr) {
      // The rest of the fixture stays valid, so the changed key is the sole reason for the throw.
      row.stable_erase(c.key);
    } else {
      row[c.key] = parseJsonText(c.value);
    }
    if (c.courier) {
      EXPECT_THROW((void)CourierModel::fromJson(row), JsonFormatError) << c.key;
    } else {
      EXPECT_THROW((void)TableModel::fromJson(row), JsonFormatError) << c.key;
    }
  }
}

TEST(CourierAndTable, ClearingTheAccountOfACopyLeavesEverythingElse) {
  const CourierModel stored = CourierModel::fromJson(fixture("courier_model.json"));
  CourierModel copy = stored.copy();
  copy.accountId.reset();
  // The stored courier still has its account after the copy was reset, so copy() shares no state
  // for this field.
  EXPECT_EQ(stored.accountId, "acct-1");
  boost::json::object expected = fixture("courier_model.json");
  // A cleared account is written as a missing key, hence erased from the expected object and not
  // set to null.
  expected.stable_erase("account_id");
  EXPECT_EQ(compact(copy.toJson()), compact(expected));
}

}  // namespace
}  // namespace courier_and_table_test
}  // namespace pdv
