/*
 * Checks how customers and their addresses are read from JSON and written back. A customer reads
 * each address in its list, so one bad address fails the whole record. An address accepts its
 * position as flat keys, a lat/lng map or a GeoJSON point, and writes a single location: the
 * original value while it still agrees with the coordinates, otherwise a new point. The remaining
 * cases pin the default name and the one-line text.
 */
#include "core/models/customer/customer_model.h"

#include <gtest/gtest.h>

#include "core/models/json/json_format_error.h"
#include "tests/core/models/people_fixtures.h"

namespace pdv {
namespace customer_model_test {
namespace {

using test::people::compact;
using test::people::fixture;
using test::people::json;

// Enough for an address to read: name, number and position are left out so that a test can supply
// them. There are no braces, because address() adds them.
constexpr const char* kBase = R"("id":"a1","street":"Rua A","city":"Cidade","state":"SP")";

// The extra text is joined directly to the base, so it must be empty or start with a comma.
CustomerAddress address(const std::string& extra) {
  return CustomerAddress::fromJson(json("{" + std::string(kBase) + extra + "}"));
}

TEST(CustomerModel, FixtureRoundTripsAndDefaults) {
  test::people::expectStableRoundTrip<CustomerModel>("customer_model.json");

  const CustomerModel bare = CustomerModel::fromJson(
      json(R"({"id":"c","tenant_id":"t","store_id":"s","sales_channel":"whatever","name":"N",)"
           R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})"));
  EXPECT_TRUE(bare.addresses.empty());
  EXPECT_TRUE(bare.isActive);
  EXPECT_EQ(bare.salesChannel, "whatever");
  // The address list and the active flag are written with their defaults although the input lacked
  // them, while an absent phone is left out. The sales channel is free text, so "whatever" is kept
  // as it is.
  EXPECT_EQ(compact(bare.toJson()),
            R"({"id":"c","tenant_id":"t","store_id":"s","sales_channel":"whatever","name":"N",)"
            R"("addresses":[],"is_active":true,"created_at":"2024-01-01T00:00:00.000Z",)"
            R"("updated_at":"2024-01-01T00:00:00.000Z"})");
}

TEST(CustomerModel, AFailingAddressFailsTheCustomer) {
  // Each entry puts one fault into an otherwise complete customer: a non-list, a list entry that
  // is no object, an address without state, a latitude in quotes, and two customer fields of the
  // wrong type.
  const char* failing[] = {
      R"("addresses":{})",
      R"("addresses":["a1"])",
      R"("addresses":[{"id":"a1","street":"R","city":"C"}])",
      R"("addresses":[{"id":"a1","street":"R","city":"C","state":"S","latitude":"-21.1"}])",
      R"("phone":5516)",
      R"("is_active":"true")",
  };
  for (const char* part : failing) {
    const std::string text =
        R"({"id":"c","tenant_id":"t","store_id":"s","sales_channel":"pdv","name":"N",)"
        R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z",)" +
        std::string(part) + "}";
    EXPECT_THROW((void)CustomerModel::fromJson(json(text)), JsonFormatError) << part;
  }
}

TEST(CustomerAddress, PositionIsReadFromEitherShape) {
  struct Case {
    const char* extra;
    std::optional<double> lat;
    std::optional<double> lng;
  };
  // The expected columns are latitude then longitude, but GeoJSON puts longitude first:
  // [-47.81,-21.12] must give latitude -21.12. A null flat key counts as absent and falls through
  // to the location.
  const Case cases[] = {
      {R"(,"location":{"type":"Point","coordinates":[-47.81,-21.12]})", -21.12, -47.81},
      {R"(,"location":{"lat":-21.12,"lng":-47.81})", -21.12, -47.81},
      {R"(,"latitude":-21.12,"longitude":-47.81)", -21.12, -47.81},
      {R"(,"latitude":-21,"longitude":-47)", -21.0, -47.0},
      // Each coordinate on its own: flat latitude, longitude from the point.
      {R"(,"latitude":-22.5,"location":{"type":"Point","coordinates":[-47.81,-21.12]})", -22.5,
       -47.81},
      {R"(,"latitude":null,"location":{"lat":-21.12,"lng":-47.81})", -21.12, -47.81},
      {R"(,"location":{"coordinates":[-47.81]})", {}, {}},
      {R"(,"location":{"lat":"-21.12","lng":"-47.81"})", {}, {}},
      {R"(,"location":"Rua A, 10")", {}, {}},
      {R"(,"location":null)", {}, {}},
      {"", {}, {}},
  };
  // An unusable location gives no coordinates and no error, be it a single-element array, numbers
  // in quotes, plain text or null.
  for (const Case& c : cases) {
    const CustomerAddress a = address(c.extra);
    EXPECT_EQ(a.latitude, c.lat) << c.extra;
    EXPECT_EQ(a.longitude, c.lng) << c.extra;
  }
  // The flat keys are strict where the location is lenient: the same quoted number that is ignored
  // inside a location throws here.
  EXPECT_THROW(address(R"(,"latitude":"-21.12")"), JsonFormatError);
  EXPECT_THROW(address(R"(,"longitude":true)"), JsonFormatError);
}

TEST(CustomerAddress, LocationIsWrittenBackWhileItStillNamesThePoint) {
  struct Case {
    const char* name;
    const char* extra;
    // Runs between reading and writing, to move the point while the original location value is
    // still held.
    std::function<void(CustomerAddress&)> edit;
    const char* writtenLocation;  // nullptr: no "location" key
  };
  const auto none = [](CustomerAddress&) {};
  // The tolerance is 1e-7 degrees. Adding 0.9e-7 to the latitude keeps the original map, but
  // moving from -21.12 to -21.1200002 is a shift of 2e-7 and yields a new point. Keeping the
  // original preserves members a rebuilt point would lose, such as "src" or the third coordinate
  // 800. With fewer than two coordinates there is nothing to compare, so the raw value stays.
  const Case cases[] = {
      {"flat keys become a GeoJSON point", R"(,"latitude":-21.12,"longitude":-47.81)", none,
       R"({"type":"Point","coordinates":[-47.81,-21.12]})"},
      {"kept lat/lng map while unchanged", R"(,"location":{"lat":-21.12,"lng":-47.81,"src":"gps"})",
       none, R"({"lat":-21.12,"lng":-47.81,"src":"gps"})"},
      {"kept map within 1e-7", R"(,"location":{"lat":-21.12,"lng":-47.81})",
       [](CustomerAddress& a) { *a.latitude += 0.9e-7; }, R"({"lat":-21.12,"lng":-47.81})"},
      {"moved more than 1e-7 becomes a point", R"(,"location":{"lat":-21.12,"lng":-47.81})",
       [](CustomerAddress& a) { *a.latitude = -21.1200002; },
       R"({"type":"Point","coordinates":[-47.81,-21.1200002]})"},
      {"kept GeoJSON with extra members",
       R"(,"location":{"type":"Point","coordinates":[-47.81,-21.12,800]})", none,
       R"({"type":"Point","coordinates":[-47.81,-21.12,800]})"},
      {"flat latitude disagreeing with the point",
       R"(,"latitude":-22.5,"location":{"type":"Point","coordinates":[-47.81,-21.12]})", none,
       R"({"type":"Point","coordinates":[-47.81,-22.5]})"},
      {"no coordinates keeps a text", R"(,"location":"perto da praça")", none,
       R"("perto da praça")"},
      {"no coordinates keeps an unreadable map", R"(,"location":{"coordinates":[-47.81]})", none,
       R"({"coordinates":[-47.81]})"},
      {"one coordinate only keeps the raw value", R"(,"latitude":-21.12,"location":{"lng":"x"})",
       none, R"({"lng":"x"})"},
      {"null location is left out", R"(,"location":null)", none, nullptr},
      {"no location at all", "", none, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerAddress a = address(c.extra);
    c.edit(a);
    const boost::json::object written = a.toJson();
    // The flat keys are accepted on input but not written, even when they were the source of the
    // position.
    EXPECT_FALSE(written.contains("latitude"));
    EXPECT_FALSE(written.contains("longitude"));
    if (c.writtenLocation == nullptr) {
      EXPECT_FALSE(written.contains("location"));
    } else {
      // ASSERT guards the at() call below, which would throw on a missing key.
      ASSERT_TRUE(written.contains("location"));
      // The expected text is parsed and printed again so that both sides share one number format.
      EXPECT_EQ(compact(written.at("location")), compact(parseJsonText(c.writtenLocation)));
      // Location must be the last key, so its place in the output is fixed as well as its value.
      EXPECT_EQ(written.begin()[written.size() - 1].key(), "location");
    }
  }
}

TEST(CustomerAddress, NameDefaultAndFormattedLine) {
  // An absent name, a null name and a default-constructed address share the same default, so
  // readers and code that builds an address by hand agree.
  EXPECT_EQ(address("").name, "Endereço");
  EXPECT_EQ(address(R"(,"name":null)").name, "Endereço");
  EXPECT_EQ(CustomerAddress{}.name, "Endereço");

  // Empty or missing parts are skipped along with their comma. Text is not trimmed, so a number of
  // one space stays and gives "Rua A,  , Cidade". Complement, zipcode and state do not appear in
  // the line.
  const struct {
    const char* extra;
    const char* line;
  } cases[] = {
      {R"(,"number":"","neighborhood":"Centro")", "Rua A, Centro, Cidade"},
      {"", "Rua A, Cidade"},
      {R"(,"number":"10","neighborhood":"Centro","complement":"Ap 1","zipcode":"1")",
       "Rua A, 10, Centro, Cidade"},
      {R"(,"number":" ","neighborhood":"")", "Rua A,  , Cidade"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(address(c.extra).formatted(), c.line) << c.extra;
  }
}

}  // namespace
}  // namespace customer_model_test
}  // namespace pdv
