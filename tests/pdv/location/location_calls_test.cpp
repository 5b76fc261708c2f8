/*
 * Checks the pure half of the location calls: building the parameters of a freight quote and of a
 * geocoding request, and reading their replies, with no server involved. The readers take a
 * success flag and the reply's object. A failed call or an empty object gives an ordinary outcome,
 * while a reply that has content but lacks a required field, or has it in the wrong type, throws
 * JsonFormatError.
 */
#include "pdv/location/location_calls.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace location_calls_test {
namespace {

boost::json::object object(const char* text) {
  return boost::json::parse(text).as_object();
}

TEST(LocationCalls, FreightQuoteRepliesGiveTheThreeOutcomes) {
  EXPECT_EQ(toJsonText(freightQuoteParams("f-1", -23.5, -46.25)),
            R"({"freightId":"f-1","lat":-23.5,"lng":-46.25})");

  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(readFreightQuoteReply(false, {})));
  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(
      readFreightQuoteReply(false, object(R"({"price_cents":500})"))));
  // Success with an empty object means that the place is not covered. An object with other fields
  // but no price is malformed instead, as the throwing case below shows.
  EXPECT_TRUE(std::holds_alternative<FreightNotCovered>(readFreightQuoteReply(true, {})));

  const auto full = readFreightQuoteReply(
      true, object(R"({"price_cents":750.9,"location_id":"z2","time":{"min":20,"max":40},)"
                   R"("distance_m":3200,"distance_source":"road"})"));
  ASSERT_TRUE(std::holds_alternative<FreightQuoted>(full));
  const FreightQuote& quote = std::get<FreightQuoted>(full).quote;
  // The fraction is cut off, not rounded: 750.9 becomes 750.
  EXPECT_EQ(quote.priceCents, 750);
  EXPECT_EQ(quote.locationId, "z2");
  EXPECT_EQ(quote.timeMin, 20);
  EXPECT_EQ(quote.timeMax, 40);
  EXPECT_EQ(quote.distanceM, 3200);
  EXPECT_EQ(quote.distanceSource, "road");

  const auto noTimes = readFreightQuoteReply(true, object(R"({"price_cents":500,"time":"20-40"})"));
  ASSERT_TRUE(std::holds_alternative<FreightQuoted>(noTimes));
  // A "time" that is not an object costs the quote its times but not its price.
  EXPECT_EQ(std::get<FreightQuoted>(noTimes).quote.timeMin, std::nullopt);
  EXPECT_EQ(std::get<FreightQuoted>(noTimes).quote.locationId, std::nullopt);

  EXPECT_THROW(readFreightQuoteReply(true, object(R"({"location_id":"z2"})")), JsonFormatError);
  EXPECT_THROW(readFreightQuoteReply(true, object(R"({"price_cents":"5"})")), JsonFormatError);
}

TEST(LocationCalls, GeocodeParametersAndReplies) {
  GeocodeRequest request{"Rua A", " 12 ", std::nullopt, "São Paulo", "SP", "01310-100", "s1"};
  EXPECT_EQ(toJsonText(geocodeParams(request)),
            R"({"street":"Rua A","number":" 12 ","city":"São Paulo","state":"SP",)"
            R"("zipcode":"01310-100","storeId":"s1"})");
  // One character over the limit of 20, so the number is left out and the rest is still sent.
  request.number = std::string(21, '9');
  request.neighborhood = "Centro";
  request.zipcode.reset();
  request.storeId.reset();
  EXPECT_EQ(toJsonText(geocodeParams(request)),
            R"({"street":"Rua A","neighborhood":"Centro","city":"São Paulo","state":"SP"})");
  // 24 characters as written but 20 once trimmed, so it stays. The trimming serves the measure
  // alone: " 12 " above is sent with its spaces.
  request.number = "  " + std::string(20, '9') + "  ";
  EXPECT_TRUE(geocodeParams(request).contains("number")) << "20 characters once trimmed";

  // The flag decides first: a complete hit is ignored when the call failed.
  EXPECT_EQ(readGeocodeReply(false, object(R"({"lat":1,"lng":2,"precision":"x"})")), std::nullopt);
  EXPECT_EQ(readGeocodeReply(true, {}), std::nullopt);
  const auto hit =
      readGeocodeReply(true, object(R"({"lat":-23.5,"lng":-46,"precision":"rooftop"})"));
  ASSERT_TRUE(hit);
  EXPECT_DOUBLE_EQ(hit->lng, -46.0);
  // A missing "pinnable" reads as false, while a missing suspicion stays unknown.
  EXPECT_FALSE(hit->pinnable);
  EXPECT_EQ(hit->pinSuspicious, std::nullopt);
  EXPECT_THROW(readGeocodeReply(true, object(R"({"lat":1,"lng":2})")), JsonFormatError);
  EXPECT_THROW(readGeocodeReply(true, object(R"({"lat":"1","lng":2,"precision":"x"})")),
               JsonFormatError);
}

}  // namespace
}  // namespace location_calls_test
}  // namespace pdv
