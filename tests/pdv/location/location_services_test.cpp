#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "pdv/location/freight_quote_service.h"
#include "pdv/location/geocoding_service.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv {
namespace location_services_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// The smallest address the tests send: the optional fields stay unset.
GeocodeRequest plainAddress() {
  GeocodeRequest request;
  request.street = "Rua A";
  request.city = "Campinas";
  request.state = "SP";
  return request;
}

// client() makes a pointer with an empty owner, so destroying a service leaves client_ alone. In
// return, a service must not outlive the fixture.
class LocationServicesTest : public test::SyncHarness {
 protected:
  // The services share the harness's client without owning it.
  std::shared_ptr<SyncClient> client() { return {std::shared_ptr<void>(), client_.get()}; }

  // The handler keeps its own copy of the reply and gives it to each call of the action, until a
  // later answer() for the same action takes its place.
  void answer(const char* action, RpcReply reply) {
    server_->handleRpc(action, [reply](const RpcCall&) { return std::optional<RpcReply>(reply); });
  }
};

TEST_F(LocationServicesTest, QuoteSendsThePointAndReadsEachKindOfAnswer) {
  ASSERT_TRUE(connect());
  FreightQuoteService service(client());

  // The price has a fraction to show that the service cuts it to whole cents, 750.9 to 750, and
  // "distance_source" is left out because a quote does not need it.
  answer("freight-quote", RpcReply::result(boost::json::object{
                              {"price_cents", 750.9},
                              {"location_id", "zone-2"},
                              {"time", boost::json::object{{"min", 30}, {"max", 45}}},
                              {"distance_m", 2300}}));
  const FreightQuoteOutcome quoted = await(service.quote("fee-1", -23.5, -46.25));
  ASSERT_TRUE(std::holds_alternative<FreightQuoted>(quoted));
  const FreightQuote& quote = std::get<FreightQuoted>(quoted).quote;
  EXPECT_EQ(quote.priceCents, 750);
  EXPECT_EQ(quote.locationId, "zone-2");
  EXPECT_EQ(quote.timeMin, 30);
  EXPECT_EQ(quote.timeMax, 45);
  EXPECT_EQ(quote.distanceM, 2300);
  // Index 0 is the quote made above, the first call of this test.
  const auto& frame = server_->rpcCalls().at(0).frame;
  EXPECT_EQ(frame.at("freightId"), "fee-1");
  EXPECT_EQ(frame.at("lat"), -23.5);
  EXPECT_EQ(frame.at("lng"), -46.25);

  // An empty object and a null result both count as a place that is not covered, not as a failure.
  answer("freight-quote", RpcReply::result(boost::json::object{}));
  EXPECT_TRUE(std::holds_alternative<FreightNotCovered>(await(service.quote("fee-1", 0, 0))));
  answer("freight-quote", RpcReply::result(nullptr));
  EXPECT_TRUE(std::holds_alternative<FreightNotCovered>(await(service.quote("fee-1", 0, 0))));

  answer("freight-quote", RpcReply::error("forbidden", "Sem permissão"));
  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(await(service.quote("fee-1", 0, 0))));
  // This check must come before the malformed reply below, which writes this very message to the
  // same log.
  EXPECT_FALSE(logs_.contains("Freight quote failed")) << "the transport's failures are not logged";

  answer("freight-quote", RpcReply::result(boost::json::object{{"price_cents", "grátis"}}));
  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(await(service.quote("fee-1", 0, 0))));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Freight quote failed"));
  EXPECT_FALSE(logs_.contains("grátis")) << "the reply itself stays out of the log";
}

// The delays of 3900 ms and 4100 ms stand on both sides of the limit, so the first reply is
// accepted and the second comes too late.
TEST_F(LocationServicesTest, BothCallsGiveUpAfterFourSeconds) {
  ASSERT_TRUE(connect());
  FreightQuoteService freight(client());
  GeocodingService geocoding(client());
  const boost::json::object hit{{"lat", -23.5}, {"lng", -46.6}, {"precision", "rooftop"}};

  answer("freight-quote",
         RpcReply::result(boost::json::object{{"price_cents", 500}}).after(3900ms));
  EXPECT_TRUE(std::holds_alternative<FreightQuoted>(await(freight.quote("fee-1", 0, 0))));
  answer("freight-quote",
         RpcReply::result(boost::json::object{{"price_cents", 500}}).after(4100ms));
  auto start = time_.elapsed();
  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(await(freight.quote("fee-1", 0, 0))));
  // An exact 4 s shows that the call ends at the limit and does not wait for the reply at 4.1 s.
  // That reply falls due 100 ms into the geocoding call that follows, which must still get its own
  // answer.
  EXPECT_EQ(time_.elapsed() - start, 4s);

  answer("geocode-address", RpcReply::result(hit).after(3900ms));
  EXPECT_TRUE(await(geocoding.geocode(plainAddress())));
  answer("geocode-address", RpcReply::result(hit).after(4100ms));
  start = time_.elapsed();
  EXPECT_EQ(await(geocoding.geocode(plainAddress())), std::nullopt);
  EXPECT_EQ(time_.elapsed() - start, 4s);
  EXPECT_FALSE(logs_.contains("Geocode failed"));
}

TEST_F(LocationServicesTest, GeocodeSendsTheAddressAndReadsTheHit) {
  ASSERT_TRUE(connect());
  GeocodingService service(client());

  answer("geocode-address",
         RpcReply::result(boost::json::object{
             {"lat", -22}, {"lng", -47.06}, {"precision", "street"}, {"pin_distance_m", 40}}));
  // The number has 21 characters, one more than is sent, so it must be missing from the frame, as
  // must the unset zipcode.
  const auto hit = await(service.geocode({.street = "Av. Brasil",
                                          .number = "123456789012345678901",
                                          .neighborhood = "Centro",
                                          .city = "Campinas",
                                          .state = "SP",
                                          .zipcode = std::nullopt,
                                          .storeId = "store-1"}));
  ASSERT_TRUE(hit);
  // The reply holds the integer -22, which must be read as a coordinate all the same.
  EXPECT_EQ(hit->lat, -22.0);
  EXPECT_EQ(hit->precision, "street");
  EXPECT_FALSE(hit->pinnable);
  EXPECT_EQ(hit->pinDistanceM, 40);
  boost::json::object params;
  // Drops the three keys of the message envelope, leaving the parameters in the order they were
  // sent; the text comparison below depends on that order.
  for (const auto& [key, value] : server_->rpcCalls().at(0).frame) {
    if (key != "type" && key != "action" && key != "eventId") {
      params.emplace(key, value);
    }
  }
  EXPECT_EQ(boost::json::serialize(params),
            R"({"street":"Av. Brasil","neighborhood":"Centro","city":"Campinas",)"
            R"("state":"SP","storeId":"store-1"})");

  const RpcReply nothing[] = {
      RpcReply::result(boost::json::object{}),
      RpcReply::error("internal", "falhou"),
  };
  for (const RpcReply& reply : nothing) {
    answer("geocode-address", reply);
    EXPECT_EQ(await(service.geocode(plainAddress())), std::nullopt);
  }
  // Checked before the malformed reply, for the log keeps what earlier calls wrote.
  EXPECT_FALSE(logs_.contains("Geocode failed"));

  // The latitude is text, so reading the reply fails. The caller sees the same empty result as for
  // an address without a hit, and the warning is what tells the two apart.
  answer("geocode-address",
         RpcReply::result(boost::json::object{{"lat", "x"}, {"lng", 1}, {"precision", "street"}}));
  EXPECT_EQ(await(service.geocode(plainAddress())), std::nullopt);
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Geocode failed"));
}

// connect() is left out on purpose. Both calls must still complete, and the server must have seen
// neither.
TEST_F(LocationServicesTest, WithoutAConnectionTheCallsFailQuietly) {
  FreightQuoteService freight(client());
  GeocodingService geocoding(client());
  EXPECT_TRUE(std::holds_alternative<FreightQuoteFailed>(await(freight.quote("fee-1", 0, 0))));
  EXPECT_EQ(await(geocoding.geocode(plainAddress())), std::nullopt);
  EXPECT_TRUE(server_->rpcCalls().empty());
}

}  // namespace
}  // namespace location_services_test
}  // namespace pdv
