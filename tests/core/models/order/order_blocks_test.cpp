// Rules of the modality and marketplace blocks beyond their plain JSON form
// (which the golden tests cover).
#include <gtest/gtest.h>

#include <string>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_model.h"

namespace pdv {
namespace order_blocks_test {
namespace {

// Returns the object by value, so it outlives the parsed temporary it is taken from. The text must
// hold a JSON object at the top level, because as_object() does not convert other kinds.
boost::json::object jsonObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

// Runs the reader of T for its failure alone and drops the record it builds. An accepted input
// gives "", which contains none of the expected fragments, so a reader that stops failing is
// reported by the caller's check. Other exception types are not caught here and end the calling
// test.
template <typename T>
std::string failureOf(std::string_view json) {
  try {
    T::fromJson(jsonObject(json));
  } catch (const JsonFormatError& e) {
    return e.what();
  }
  return "";
}

// A failure message is a path: the type, the key, then the message of the nested reader. With
// additional_fees the bad element's index is added, so a fee without an amount reads as
// OrderFood99, "additional_fees"[0], OrderFood99Fee, "amount_cents". A key that is optional, such
// as "timing", still fails when it is present with the wrong type.
TEST(OrderBlocksTest, RequiredKeysFailTheirReaders) {
  struct Case {
    std::string message;
    const char* expected;
  };
  // The readers run while this table is built, so an exception other than JsonFormatError stops
  // the test before any row is compared.
  const Case cases[] = {
      {failureOf<OrderTable>(R"({"number":3})"), R"(OrderTable: key "table_id")"},
      {failureOf<OrderTable>(R"({"table_id":null,"store_table_id":7})"),
       R"(OrderTable: key "store_table_id": expected a string)"},
      {failureOf<OrderCommand>("{}"), R"(OrderCommand: key "code")"},
      {failureOf<OrderCustomer>(R"({"customer_id":"c"})"), R"(OrderCustomer: key "name")"},
      {failureOf<OrderShippingAddress>(R"({"street":"R"})"), R"(OrderShippingAddress: key "city")"},
      {failureOf<OrderShippingAddress>(R"({"street":"R","city":"C","place":{}})"),
       R"(OrderShippingAddress: key "place": OrderAddressPlace: key "id")"},
      {failureOf<OrderShippingAddress>(R"({"street":"R","city":"C","location":[1,2]})"),
       R"(OrderShippingAddress: key "location")"},
      {failureOf<OrderFreight>(R"({"freight_id":"f","name":"n"})"),
       R"(OrderFreight: key "price_cents")"},
      {failureOf<OrderFreight>(R"({"freight_id":"f","name":"n","price_cents":"700"})"),
       R"(OrderFreight: key "price_cents")"},
      {failureOf<OrderServiceCharge>("{}"), R"(OrderServiceCharge: key "is_permitted")"},
      {failureOf<OrderScheduling>(
           R"({"delivery_start_at":"2024-03-01T10:00:00Z","delivery_end_at":"2024-03-01T11:00:00Z"})"),
       R"(OrderScheduling: key "release_at")"},
      {failureOf<StatusHistory>(R"({"status":"pending","created_at":"ontem"})"),
       R"(StatusHistory: key "created_at")"},
      {failureOf<OrderFood99>(R"({"order_index":1})"), R"(OrderFood99: key "food99_order_id")"},
      {failureOf<OrderFood99>(R"({"food99_order_id":"1","cancel_apply":{"apply_id":"a"}})"),
       R"(OrderFood99: key "cancel_apply": OrderFood99CancelApply: key "expires_at")"},
      {failureOf<OrderFood99>(R"({"food99_order_id":"1","additional_fees":[{"kind":"tip"}]})"),
       R"(OrderFood99: key "additional_fees"[0]: OrderFood99Fee: key "amount_cents")"},
      {failureOf<OrderFood99Fee>(R"({"kind":"tip","amount_cents":"500"})"),
       R"(OrderFood99Fee: key "amount_cents")"},
      {failureOf<OrderQueranaFood>(R"({"coupons":[{"discount_cents":"3"}]})"),
       R"(OrderQueranaFood: key "coupons"[0]: OrderQueranaFoodCoupon: key "discount_cents")"},
      {failureOf<OrderIfood>(R"({"benefits":[{"id":"b"},"b2"]})"),
       R"(OrderIfood: key "benefits"[1])"},
      {failureOf<OrderIfood>(R"({"timing":5})"), R"(OrderIfood: key "timing")"},
      {failureOf<OrderHandshake>(R"({"selected_amount_cents":"12"})"),
       R"(OrderHandshake: key "selected_amount_cents")"},
      {failureOf<OrderHandshake>(R"({"accept_cancellation_reasons":[1]})"),
       R"(OrderHandshake: key "accept_cancellation_reasons")"},
      {failureOf<HandshakeAlternative>(R"({"allowed_minutes":[10,"20"]})"),
       R"(HandshakeAlternative: key "allowed_minutes": element 1 is not a number)"},
      {failureOf<HandshakeAlternative>(R"({"allowed_minutes":[null]})"),
       R"(HandshakeAlternative: key "allowed_minutes": element 0 is not a number)"},
      {failureOf<HandshakeAlternative>(R"({"allowed_minutes":10})"),
       R"(HandshakeAlternative: key "allowed_minutes")"},
      {failureOf<HandshakeItem>(R"({"quantity":"2"})"), R"(HandshakeItem: key "quantity")"},
  };
  // The expected text is searched for inside the message, not compared with the whole of it, so a
  // reader may add detail after the key without breaking a row.
  for (const Case& c : cases) {
    EXPECT_NE(c.message.find(c.expected), std::string::npos)
        << "expected a failure with " << c.expected << ", got: " << c.message;
  }
}

// Two ways of reading cents live side by side. The tolerant one also takes numbers in strings,
// rounds halves away from zero and gives an empty optional for what it cannot read. The plain one
// rejects strings, as the failure table above shows, and drops the fraction.
TEST(OrderBlocksTest, TolerantAmountsNeverFailButPlainOnesTruncate) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> tolerant;
  };
  // 12.5 gives 13 and -2.5 gives -3, so the sign does not change the direction of the rounding. A
  // decimal comma, a boolean, an array and null all end as an empty amount rather than as 0, which
  // keeps "unknown" apart from "free".
  const Case cases[] = {
      {"1250", 1250},         {"1249.5", 1250},           {"\"1250\"", 1250},
      {"\"1249.5\"", 1250},   {"\"12.5\"", 13},           {"12.5", 13},
      {"-2.5", -3},           {"\"12,5\"", std::nullopt}, {"true", std::nullopt},
      {"\"\"", std::nullopt}, {"[1]", std::nullopt},      {"null", std::nullopt},
  };
  for (const Case& c : cases) {
    // The value is pasted in as raw JSON, so a row with escaped quotes tests a JSON string and a
    // row without them tests a number, boolean, array or null.
    const std::string amount = std::string(R"({"amount_cents":)") + c.value + "}";
    const std::string max = std::string(R"({"max_amount_cents":)") + c.value + "}";
    EXPECT_EQ(HandshakeItem::fromJson(jsonObject(amount)).amountCents, c.tolerant) << c.value;
    EXPECT_EQ(HandshakeGarnish::fromJson(jsonObject(amount)).amountCents, c.tolerant) << c.value;
    EXPECT_EQ(HandshakeAlternative::fromJson(jsonObject(max)).maxAmountCents, c.tolerant)
        << c.value;
  }
  // Beside them, the plain integers keep only the integer part.
  EXPECT_EQ(
      OrderHandshake::fromJson(jsonObject(R"({"selected_amount_cents":12.9})")).selectedAmountCents,
      12);
  // The negative value tells truncation from rounding down: -12.9 becomes -12, where a floor would
  // give -13.
  EXPECT_EQ(OrderSponsorship::fromJson(jsonObject(R"({"amount_cents":-12.9})")).amountCents, -12);
  const HandshakeAlternative alt =
      HandshakeAlternative::fromJson(jsonObject(R"({"allowed_minutes":[10,20.7,-5.5]})"));
  // Elements of the list follow the plain rule too: 20.7 becomes 20 and -5.5 becomes -5.
  EXPECT_EQ(alt.allowedMinutes, (std::vector<std::int64_t>{10, 20, -5}));
}

// The state is derived from the status and the expiry against the moment passed in, so no clock
// has to be replaced. A filled status decides first, even an unfamiliar one or one on a dispute
// past its expiry. An empty status counts as no answer.
TEST(OrderBlocksTest, HandshakeStates) {
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  struct Case {
    const char* json;
    HandshakeState state;
  };
  // The expiry moment itself already counts as expired: at 15:00:00 a dispute expiring at 15:00:00
  // is expired, while one expiring at 15:00:01 is still open. Without an expiry an unanswered
  // dispute stays open.
  const Case cases[] = {
      {"{}", HandshakeState::open},
      {R"({"status":""})", HandshakeState::open},
      {R"({"expires_at":"2024-03-01T15:00:01Z"})", HandshakeState::open},
      {R"({"expires_at":"2024-03-01T15:00:00Z"})", HandshakeState::expired},
      {R"({"status":"","expires_at":"2024-03-01T14:00:00Z"})", HandshakeState::expired},
      {R"({"status":"REJECTED","expires_at":"2024-03-01T14:00:00Z"})", HandshakeState::answered},
      {R"({"status":"CONCLUDED_ELSEWHERE"})", HandshakeState::answered},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrderHandshake::fromJson(jsonObject(c.json)).state(now), c.state) << c.json;
  }
}

TEST(OrderBlocksTest, LocallyAnsweredDisputeIsWrittenWithItsAnswer) {
  // The dispute arrives without a status, and the first comparison proves that none is invented on
  // writing. Only the assignment to the nested record makes the key appear.
  OrderIfood block = OrderIfood::fromJson(jsonObject(R"({"handshake":{"dispute_id":"d"}})"));
  EXPECT_EQ(toJsonText(block.toJson()), R"({"handshake":{"dispute_id":"d"}})");
  block.handshake->status = OrderHandshake::kAccepted;
  EXPECT_EQ(toJsonText(block.toJson()), R"({"handshake":{"dispute_id":"d","status":"ACCEPTED"}})");
}

// The arguments come as latitude then longitude, but GeoJSON stores longitude first, so -21.12,
// -47.81 is written as [-47.81,-21.12]. The address starts with a lat/lng object to show that the
// old shape is replaced as a whole and not merged.
TEST(OrderBlocksTest, SetCoordinatesWritesGeoJsonLongitudeFirstOrClears) {
  OrderShippingAddress address = OrderShippingAddress::fromJson(
      jsonObject(R"({"street":"R","city":"C","location":{"lat":1,"lng":2}})"));
  address.setCoordinates(-21.12, -47.81);
  EXPECT_EQ(
      toJsonText(address.toJson()),
      R"({"street":"R","city":"C","location":{"type":"Point","coordinates":[-47.81,-21.12]}})");
  address.setCoordinates(-21.12, std::nullopt);
  EXPECT_FALSE(address.location);
  // The location is set again so that the next call has something to clear; otherwise the
  // missing-latitude case would pass on an already empty field.
  address.setCoordinates(-21.12, -47.81);
  address.setCoordinates(std::nullopt, -47.81);
  EXPECT_FALSE(address.location);
}

// The names are tried in the order place.name, place_name, neighborhood. One made of spaces or a
// tab counts as unfilled and is passed over, but the chosen name keeps its outer spaces, as " Zona
// 1 " shows.
TEST(OrderBlocksTest, DeliveryAreaTakesTheFirstFilledNameAsStored) {
  struct Case {
    const char* extra;
    std::optional<std::string> area;
  };
  const Case cases[] = {
      {R"("place":{"id":"p","name":" Zona 1 "},"place_name":"Z","neighborhood":"N")", " Zona 1 "},
      {R"("place":{"id":"p","name":"  "},"place_name":"","neighborhood":"Centro")", "Centro"},
      {R"("place_name":"Zona 2","neighborhood":"Centro")", "Zona 2"},
      {R"("place":{"id":"p","name":""},"place_name":" ","neighborhood":"\t")", std::nullopt},
      {R"("street_only":true)", std::nullopt},
  };
  for (const Case& c : cases) {
    // The fixed part ends with a comma, so each row must supply at least one key. That is why the
    // row without any name carries the unrelated "street_only", which the reader ignores.
    const std::string json = std::string(R"({"street":"R","city":"C",)") + c.extra + "}";
    EXPECT_EQ(OrderShippingAddress::fromJson(jsonObject(json)).deliveryArea(), c.area) << json;
  }
}

}  // namespace
}  // namespace order_blocks_test
}  // namespace pdv
