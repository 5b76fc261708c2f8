// The freight price of one rule at one address: places, zones, the flat
// standard price, the road quote of the stand-in server, and the freight
// panel's helpers around them.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "pdv/editor/freight_price.h"
#include "pdv/location/freight_quote_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/freight_quote_calls.h"

namespace pdv {
namespace freight_price_test {
namespace {

using standin::RpcReply;

// The store's position, used as the origin of distances and as the centre the test zones are laid
// around. It lies inside both squares of zonesFreight(), so a customer pin equal to it would price
// as a zone hit if it were taken as a real pin.
constexpr GeoPoint kStore{-23.5617, -46.6560};

// Each place carries the time 20 to 35, which differs from the times of the polygon, km and
// standard builders. A test can therefore tell from the time alone which source a result was
// priced from.
FreightPlace fpPlace(std::string id, std::string name, std::int64_t cents) {
  FreightPlace place;
  place.id = std::move(id);
  place.name = std::move(name);
  place.priceCents = cents;
  place.time = FreightTime{20, 35};
  return place;
}

// Builds a rectangular zone from its four edges, in degrees. South and north are latitudes, west
// and east longitudes, so for this southern and western area the more negative number is the south
// or west edge.
FreightLocation fpPolygon(std::string id, std::int64_t cents, double west, double south,
                          double east, double north) {
  FreightLocation zone;
  zone.id = std::move(id);
  zone.kind = "polygon";
  zone.priceCents = cents;
  zone.time = FreightTime{30, 45};
  FreightPolygon area;
  // Each point is longitude first, then latitude, the reverse of GeoPoint's order. The ring is
  // closed by repeating the first corner as the fifth point; swapping the pair would move the
  // square far away from every pin used here.
  area.coordinates = {
      {{west, south}, {west, north}, {east, north}, {east, south}, {west, south}}};
  zone.area = area;
  return zone;
}

// The radius is in metres, but it is not compared directly with the straight distance: the km test
// below expects a radius of 3000 to reach about 3000 / 1.3 = 2308 metres in a straight line.
FreightLocation fpKm(std::string id, std::int64_t cents, std::int64_t radius) {
  FreightLocation zone;
  zone.id = std::move(id);
  zone.kind = "km";
  zone.priceCents = cents;
  zone.time = FreightTime{25, 40};
  zone.radiusM = radius;
  return zone;
}

// Builds a rule with neither places nor zones, which prices as a flat freight. Passing nullopt
// leaves the standard price unset, which is different from a standard price of 0 and leads to the
// unavailable or no-match results.
FreightModel fpFreight(std::string id, std::optional<std::int64_t> standard) {
  FreightModel freight;
  freight.id = std::move(id);
  freight.tenantId = "tenant-1";
  freight.name = "Entrega";
  freight.isActive = true;
  if (standard) {
    freight.standard = FreightStandard{*standard, FreightTime{40, 60}};
  }
  return freight;
}

// The three place prices, 500, 600 and 1000, differ from each other and from the standard 900 the
// tests pass in, so the price in a result shows which place matched or that none did.
FreightModel placesFreight(std::optional<std::int64_t> standard) {
  FreightModel freight = fpFreight("fee-places", standard);
  freight.places = {fpPlace("p-bela", "Bela Vista", 500),
                    fpPlace("p-jardim", "Jardim Paulista", 600),
                    fpPlace("p-pinheiros", "Pinheiros", 1000)};
  return freight;
}

// The dearer outer square comes first in the list. A calculation that stopped at the first zone
// holding the pin would answer 800 at the store's surroundings, where the tests expect 600.
FreightModel zonesFreight(std::optional<std::int64_t> standard) {
  FreightModel freight = fpFreight("fee-zones", standard);
  // Two overlapping squares around the store; the inner one is cheaper.
  freight.locations = {fpPolygon("z-outer", 800, -46.70, -23.60, -46.60, -23.52),
                       fpPolygon("z-inner", 600, -46.67, -23.58, -46.64, -23.54)};
  return freight;
}

// The neighbourhood text, place id and pin are set independently, so a test can make them disagree
// or leave one out. Without a point both coordinates stay unset, which is the case of an address
// with no pin.
CustomerAddress fpAddress(std::optional<std::string> neighborhood,
                          std::optional<std::string> placeId = std::nullopt,
                          std::optional<GeoPoint> point = std::nullopt) {
  CustomerAddress address;
  address.id = "addr-1";
  address.street = "Rua Augusta";
  address.number = "1500";
  address.city = "São Paulo";
  address.state = "SP";
  address.neighborhood = std::move(neighborhood);
  address.placeId = std::move(placeId);
  if (point) {
    address.latitude = point->lat;
    address.longitude = point->lng;
  }
  return address;
}

TEST(FreightPriceTest, PlacesPriceByIdThenByNeighbourhoodThenFallBack) {
  struct Case {
    const char* what;
    FreightModel freight;
    std::optional<CustomerAddress> address;
    FreightPriceStatus status;
    std::optional<std::int64_t> price;
    std::optional<std::string> place;
    std::optional<std::string> message;
  };
  // The first row sets text and id against each other: "Pinheiros" would cost 1000, but p-jardim
  // gives 600. An id that is not in the rule does not end the search, since "Bela vista" still
  // finds 500. Text matching ignores accents and case and takes "jd." for "Jardim", yet "Bela
  // Vist", one letter short, must go to the standard 900 and not charge a guessed place.
  const Case cases[] = {
      {"the place id wins over the text", placesFreight(900),
       fpAddress("Pinheiros", "p-jardim"), FreightPriceStatus::available, 600, "Jardim Paulista",
       std::nullopt},
      {"accents, case and jd", placesFreight(900), fpAddress("jd. PAULÍSTA"),
       FreightPriceStatus::available, 600, "Jardim Paulista", std::nullopt},
      {"an unknown place id falls to the text", placesFreight(900),
       fpAddress("Bela vista", "gone"), FreightPriceStatus::available, 500, "Bela Vista",
       std::nullopt},
      {"a near miss is not acted on", placesFreight(900), fpAddress("Bela Vist"),
       FreightPriceStatus::usedStandardFallback, 900, std::nullopt,
       "Bairro fora da área coberta, usando taxa padrão"},
      {"no match without a standard price", placesFreight(std::nullopt), fpAddress("Mooca"),
       FreightPriceStatus::noPlaceMatch, std::nullopt, std::nullopt,
       "Atualize o bairro do endereco do cliente"},
      {"a blank neighbourhood", placesFreight(std::nullopt), fpAddress("  "),
       FreightPriceStatus::noPlaceMatch, std::nullopt, std::nullopt,
       "Atualize o bairro do endereco do cliente"},
      {"no address", placesFreight(900), std::nullopt, FreightPriceStatus::needsAddress,
       std::nullopt, std::nullopt, "Selecione o endereço primeiro"},
      {"a flat freight", fpFreight("flat", 1200), std::nullopt, FreightPriceStatus::available,
       1200, std::nullopt, std::nullopt},
      {"a flat freight without a price", fpFreight("flat", std::nullopt), fpAddress("Centro"),
       FreightPriceStatus::unavailable, std::nullopt, std::nullopt, "Frete indisponivel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same call serves each row, with the store's point given throughout. As no row has a km
    // zone, the distance has to stay empty even though the origin is known.
    const FreightPriceCalculation got = calculateFreightPrice(c.freight, c.address, kStore);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.priceCents, c.price);
    EXPECT_EQ(got.placeName, c.place);
    EXPECT_EQ(got.message, c.message);
    EXPECT_FALSE(got.isManual);
    EXPECT_EQ(got.distanceM, std::nullopt);
  }
  // The time comes from the matched place, 20 to 35, and not from the standard price's 40 to 60,
  // so price and time always have to be taken from the same source.
  EXPECT_EQ(calculateFreightPrice(placesFreight(900), fpAddress("Pinheiros"), kStore).time,
            (FreightTime{20, 35}));
}

TEST(FreightPriceTest, ZonesTakeTheCheapestHoldingZoneOrTheStandardPrice) {
  const GeoPoint inner{-23.56, -46.655};
  // Latitude -23.53 is north of the inner square's edge at -23.54 but still south of the outer
  // edge at -23.52, so this point can match the 800 zone alone.
  const GeoPoint outerOnly{-23.53, -46.61};
  const GeoPoint outside{-23.40, -46.50};
  struct Case {
    const char* what;
    std::optional<std::int64_t> standard;
    std::optional<GeoPoint> point;
    FreightPriceStatus status;
    std::optional<std::int64_t> price;
    std::optional<std::string> message;
  };
  // The store's own point lies in both squares and would cost 600 as a normal pin. The expected
  // 1500 shows that it is handled as a missing location. Without a standard price, a missing pin
  // and a pin outside all zones end in the same status and message.
  const Case cases[] = {
      {"inside both", 1500, inner, FreightPriceStatus::available, 600, std::nullopt},
      {"inside one", std::nullopt, outerOnly, FreightPriceStatus::available, 800, std::nullopt},
      {"inside none", 1500, outside, FreightPriceStatus::usedStandardFallback, 1500,
       "Fora da área de entrega, usando taxa padrão"},
      {"inside none, no standard", std::nullopt, outside, FreightPriceStatus::unavailable,
       std::nullopt, "Fora da área de entrega"},
      {"no pin", 1500, std::nullopt, FreightPriceStatus::usedStandardFallback, 1500,
       "Endereço sem localização, usando taxa padrão"},
      {"a pin on the store is no pin", 1500, kStore, FreightPriceStatus::usedStandardFallback,
       1500, "Endereço sem localização, usando taxa padrão"},
      {"no pin, no standard", std::nullopt, std::nullopt, FreightPriceStatus::unavailable,
       std::nullopt, "Fora da área de entrega"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FreightPriceCalculation got = calculateFreightPrice(
        zonesFreight(c.standard), fpAddress("Centro", std::nullopt, c.point), kStore);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.priceCents, c.price);
    EXPECT_EQ(got.message, c.message);
    EXPECT_EQ(got.distanceM, std::nullopt) << "no km zone, no distance";
  }
}

TEST(FreightPriceTest, AKmZoneShowsTheStraightDistanceEvenOutsideIt) {
  // A rule whose one zone is a radius, with a standard price of 1500 to fall back on. The km zone
  // is what makes the calculation report a distance, whether or not the zone holds the address.
  FreightModel freight = fpFreight("fee-km", 1500);
  freight.locations = {fpKm("z-km", 700, 3000)};
  // About 2 km north of the store: inside 3000 / 1.3 metres.
  const GeoPoint near{-23.5437, -46.6560};
  FreightPriceCalculation got =
      calculateFreightPrice(freight, fpAddress(std::nullopt, std::nullopt, near), kStore);
  EXPECT_EQ(got.status, FreightPriceStatus::available);
  EXPECT_EQ(got.priceCents, 700);
  ASSERT_TRUE(got.distanceM);
  // The pin is 0.018 degrees of latitude north of the store, and a degree is about 111.2 km, which
  // gives some 2001 metres. The tolerance of 5 metres leaves room for the Earth radius used.
  EXPECT_NEAR(static_cast<double>(*got.distanceM), 2001, 5);
  EXPECT_EQ(got.distanceSource, "straight");
  EXPECT_EQ(formatFreightDistance(2449, got.distanceSource), "2,4 km em linha reta");

  // This pin is 0.0617 degrees north, close to 6860 metres, well past the roughly 2308 metres the
  // zone reaches. The distance is still reported next to the fallback price, so the operator can
  // see how far away the address is.
  const GeoPoint far{-23.50, -46.6560};
  got = calculateFreightPrice(freight, fpAddress(std::nullopt, std::nullopt, far), kStore);
  EXPECT_EQ(got.status, FreightPriceStatus::usedStandardFallback);
  EXPECT_EQ(got.distanceSource, "straight");
  EXPECT_GT(got.distanceM.value_or(0), 6000);
  // Without the store's point there is no distance (and no km zone holds).
  got = calculateFreightPrice(freight, fpAddress(std::nullopt, std::nullopt, near), std::nullopt);
  EXPECT_EQ(got.distanceM, std::nullopt);
  EXPECT_EQ(got.status, FreightPriceStatus::usedStandardFallback);
}

TEST(FreightPriceTest, DistanceTextsRoundTheQuotientAsTheDoubleHoldsIt) {
  struct Case {
    std::optional<std::int64_t> metres;
    std::optional<std::string> source;
    std::optional<std::string> text;
  };
  // Metres are divided by 1000 and shown with one decimal. 1250 gives 1.25, which a double holds
  // exactly, and the tie goes up to 1,3. 150 gives 0.15, which a double holds slightly below that
  // value, so it becomes 0,1. The source is compared with its case: "ROAD" or no source reads as a
  // straight line, and without metres there is no text.
  const Case cases[] = {
      {2340, "road", "2,3 km pela rua"},
      {800, "straight", "0,8 km em linha reta"},
      {1250, "road", "1,3 km pela rua"},
      {150, std::nullopt, "0,1 km em linha reta"},
      {0, "straight", "0,0 km em linha reta"},
      {1250, "ROAD", "1,3 km em linha reta"},
      {123456, "road", "123,5 km pela rua"},
      {std::nullopt, "road", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatFreightDistance(c.metres, c.source), c.text) << c.metres.value_or(-1);
  }
}

TEST(FreightPriceTest, KeptFreightManualValueAndLateQuotes) {
  FreightModel freight = placesFreight(900);
  // The kept freight has the same id as the rule but its own name, price and times. That separates
  // values saved with the order from values computed now, where "Pinheiros" costs 1000 and takes
  // 20 to 35.
  const OrderFreight kept{"fee-places", "Entrega iFood", 1490, 30, 50};
  const OrderFreight other{"fee-other", "Outra", 100, 1, 2};

  // When the order's freight id equals the rule's id, the saved 1490 is shown instead of the
  // computed 1000. Recomputing here would silently change the total of an order that was merely
  // opened for editing.
  FreightPriceCalculation opening =
      initialFreightCalculation(freight, fpAddress("Pinheiros"), kept, kStore);
  EXPECT_EQ(opening.status, FreightPriceStatus::available);
  EXPECT_EQ(opening.priceCents, 1490);
  EXPECT_EQ(opening.message, "Valor do pedido");
  EXPECT_EQ(opening.time, (FreightTime{30, 50}));
  EXPECT_EQ(keptFreightName(freight, kept), "Entrega iFood");
  // An own-channel order (no order freight) or another freight is priced afresh.
  EXPECT_EQ(initialFreightCalculation(freight, fpAddress("Pinheiros"), std::nullopt, kStore)
                .priceCents,
            1000);
  EXPECT_EQ(initialFreightCalculation(freight, fpAddress("Pinheiros"), other, kStore).priceCents,
            1000);
  EXPECT_EQ(keptFreightName(freight, other), std::nullopt);

  // The typed value's time: the calculation's, the kept order's, the
  // standard one, else nothing.
  EXPECT_EQ(manualFreightTime(freight, opening, std::nullopt), (FreightTime{30, 50}));
  EXPECT_EQ(manualFreightTime(freight, std::nullopt, kept), (FreightTime{30, 50}));
  EXPECT_EQ(manualFreightTime(freight, std::nullopt, other), (FreightTime{40, 60}));
  EXPECT_EQ(manualFreightTime(fpFreight("flat", std::nullopt), std::nullopt, std::nullopt),
            (FreightTime{0, 0}));
  const FreightPriceCalculation typed = manualFreightCalculation(1250, FreightTime{40, 60});
  EXPECT_TRUE(typed.isManual);
  EXPECT_TRUE(typed.confirmable());

  struct Case {
    bool manual;
    std::optional<std::string> kept;
    std::string quoted;
    std::optional<std::string> selected;
    bool applies;
  };
  // A quote arrives after the user may have moved on. It applies when no value was typed, the
  // quoted freight is not the one kept from the order, and it is still the selected one. A kept
  // "b" does not block a quote for "a", but a quote for "a" is dropped once "b" or nothing is
  // selected.
  const Case cases[] = {
      {false, std::nullopt, "a", "a", true},      {true, std::nullopt, "a", "a", false},
      {false, "a", "a", "a", false},              {false, "b", "a", "a", true},
      {false, std::nullopt, "a", "b", false},     {false, std::nullopt, "a", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shouldApplyQuote(c.manual, c.kept, c.quoted, c.selected), c.applies)
        << c.manual << " " << c.kept.value_or("-") << " " << c.selected.value_or("-");
  }
}

TEST(FreightPriceTest, TypedValuesAndTheNeighbourhoodFix) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> cents;
  };
  // The dot groups thousands and the comma starts the cents, so "1.234,56" is 123456. Zero is a
  // valid price and must stay distinct from empty text, which gives no value. "0,005" is half a
  // cent and rounds up to 1; a negative amount is refused.
  const Case cases[] = {{"12,50", 1250}, {"0,00", 0},        {"", std::nullopt},
                        {"   ", std::nullopt}, {"1.234,56", 123456}, {"-5,00", std::nullopt},
                        {"0,005", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(parseManualFreightCents(c.text), c.cents) << c.text;
  }

  FreightModel freight = placesFreight(900);
  // Adds a second "Bela Vista" at 700 and a place with a blank name. They exercise the duplicate
  // and empty cases of the name lookup and the suggestions further down.
  freight.places.push_back(fpPlace("p-bela-2", "Bela Vista", 700));
  freight.places.push_back(fpPlace("p-blank", " ", 700));
  CustomerAddress address = fpAddress("Mooca", "gone", GeoPoint{-23.55, -46.6});
  address.complement = "Apto 12";
  address.reference = "Portão azul";
  // Replaces the neighbourhood and the place id together and carries the rest of the address over.
  // The old id "gone" must not survive: a name the rule does not know, such as "Lapa", leaves the
  // id empty.
  const CustomerAddress fixed = addressWithPlace(address, freight, "Bela Vista");
  EXPECT_EQ(fixed.neighborhood, "Bela Vista");
  EXPECT_EQ(fixed.placeId, "p-bela") << "the first place of that name";
  EXPECT_EQ(fixed.id, address.id);
  EXPECT_EQ(fixed.complement, "Apto 12");
  EXPECT_EQ(fixed.reference, "Portão azul");
  EXPECT_EQ(fixed.latitude, -23.55);
  EXPECT_EQ(addressWithPlace(address, freight, "Lapa").placeId, std::nullopt);
  EXPECT_EQ(calculateFreightPrice(freight, fixed, kStore).priceCents, 500);

  // "Mooca" with an unknown id falls back to the standard price, which is when the fix is offered.
  // It also needs a customer to store the corrected address on and a rule that has places; once
  // the address matches a place, the offer goes away.
  const FreightPriceCalculation fallback = calculateFreightPrice(freight, address, kStore);
  EXPECT_TRUE(showsNeighborhoodFix(freight, fallback, true));
  EXPECT_FALSE(showsNeighborhoodFix(freight, fallback, false)) << "no customer";
  EXPECT_FALSE(showsNeighborhoodFix(freight, calculateFreightPrice(freight, fixed, kStore), true));
  EXPECT_FALSE(showsNeighborhoodFix(zonesFreight(900), fallback, true)) << "no places";

  // Suggestions drop the blank name and list "Bela Vista" once, while the subtitle counts the raw
  // list, which is why it says 5 where three names are suggested. The filter is trimmed, ignores
  // case and matches inside the name.
  EXPECT_EQ(freightPlaceSuggestions(freight, ""),
            (std::vector<std::string>{"Bela Vista", "Jardim Paulista", "Pinheiros"}));
  EXPECT_EQ(freightPlaceSuggestions(freight, "  VIS "), (std::vector<std::string>{"Bela Vista"}));
  EXPECT_EQ(freightListSubtitle(freight), "5 bairros");
  // The escape takes exactly four hex digits, so the 12 after it belongs to the price. The text
  // has a no-break space after the currency sign; an ordinary space would not compare equal.
  EXPECT_EQ(freightListSubtitle(fpFreight("flat", 1200)), "R$\u00A012,00");
  EXPECT_EQ(freightListSubtitle(fpFreight("flat", std::nullopt)), std::nullopt);
  EXPECT_EQ(freightTimeText(fpFreight("flat", std::nullopt), std::nullopt), std::nullopt);
  EXPECT_EQ(freightTimeText(freight, std::nullopt), "40 - 60 min");
}

TEST(FreightPriceTest, PricePanelTextsByStatus) {
  FreightPriceCalculation c;
  c.status = FreightPriceStatus::usedStandardFallback;
  c.priceCents = 900;
  EXPECT_EQ(freightPricePanelText(c).lines, (std::vector<std::string>{"Usando taxa padrao"}));
  // A message replaces the default fallback line instead of being added to it, so the panel still
  // shows one line.
  c.message = "Fora da área de entrega, usando taxa padrão";
  EXPECT_EQ(freightPricePanelText(c).lines,
            (std::vector<std::string>{"Fora da área de entrega, usando taxa padrão"}));
  // Starts from a fresh value so that the earlier message does not leak into the lines of the next
  // status.
  c = FreightPriceCalculation{};
  c.status = FreightPriceStatus::available;
  c.priceCents = 700;
  EXPECT_EQ(freightPricePanelText(c).price, "R$\u00A07,00");
  EXPECT_TRUE(freightPricePanelText(c).lines.empty());
  c.distanceM = 2340;
  c.distanceSource = "road";
  c.placeName = "Centro";
  EXPECT_EQ(freightPricePanelText(c).lines,
            (std::vector<std::string>{"2,3 km pela rua", "Bairro: Centro"}));
  c = FreightPriceCalculation{};
  c.status = FreightPriceStatus::needsAddress;
  EXPECT_EQ(freightPricePanelText(c).lines, (std::vector<std::string>{"Erro ao calcular frete"}));
  EXPECT_EQ(freightPricePanelText(c).price, std::nullopt);
  c.status = FreightPriceStatus::unavailable;
  EXPECT_EQ(freightPricePanelText(c).lines, (std::vector<std::string>{"Frete indisponivel"}));
  // The JSON form reads back as written.
  c.time = FreightTime{5, 10};
  c.distanceM = 10;
  EXPECT_EQ(FreightPriceCalculation::fromJson(c.toJson()), c);
}

// The road quote against the stand-in server over a real socket.
class FreightQuoteRoundTripTest : public test::SyncHarness {
 protected:
  FreightQuoteRoundTripTest() {
    // Installs the quote handler on the harness server and keeps it, so that a test can script
    // single replies. The store row has the same point that the local calculation is given, which
    // makes road and straight distances comparable.
    quotes_ = standin::FreightQuoteCalls::install(*server_);
    boost::json::array stores;
    stores.push_back(boost::json::object{
        {"id", "store-1"},
        {"address", boost::json::object{{"location", boost::json::object{{"lat", kStore.lat},
                                                                         {"lng", kStore.lng}}}}}});
    server_->setRows(ResourceType::stores, stores);
  }

  // Publishes the rule to the server with an active availability for store-1. The availability
  // goes on a copy, so the rule the test prices locally stays as it was built.
  void serve(const FreightModel& freight) {
    boost::json::array rows;
    FreightModel served = freight;
    FreightAvailability availability;
    availability.id = "av-1";
    availability.storeId = "store-1";
    availability.isActive = true;
    served.availabilities = {availability};
    rows.push_back(served.toJson());
    server_->setRows(ResourceType::freights, rows);
  }

  FreightPriceCalculation quote(const FreightModel& freight,
                                const std::optional<CustomerAddress>& address) {
    auto service = std::make_shared<FreightQuoteService>(
        std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()));
    return await(quoteFreightPrice(freight, address, service, kStore));
  }

  std::size_t quoteCalls() const {
    std::size_t n = 0;
    // Other actions on the same connection are left out, so the count reflects quote requests
    // alone.
    for (const auto& call : server_->rpcCalls()) {
      n += call.action == "freight-quote" ? 1 : 0;
    }
    return n;
  }

  std::shared_ptr<standin::FreightQuoteCalls> quotes_;
};

TEST_F(FreightQuoteRoundTripTest, TheRoadQuoteReplacesTheZonePriceOrFallsBackToIt) {
  ASSERT_TRUE(connect());
  FreightModel freight = zonesFreight(1500);
  freight.locations.push_back(fpKm("z-km", 700, 3000));
  serve(freight);
  // This pin lies in both squares and about 950 metres from the store, so the km zone holds it
  // too. All three zones compete, at 800, 600 and 700.
  const CustomerAddress pinned = fpAddress("Consolação", std::nullopt, GeoPoint{-23.5553, -46.6622});

  // Locally: the inner square at 600 (cheaper than the km zone), with the
  // straight distance because the freight has a km zone.
  const FreightPriceCalculation local = calculateFreightPrice(freight, pinned, kStore);
  EXPECT_EQ(local.priceCents, 600);
  EXPECT_EQ(local.distanceSource, "straight");

  // The server prices the same zone by road: a longer distance, its source.
  FreightPriceCalculation got = quote(freight, pinned);
  EXPECT_EQ(got.status, FreightPriceStatus::available);
  EXPECT_EQ(got.priceCents, 600);
  // The time 30 to 45 belongs to the polygon zones; the km zone would have given 25 to 40. It
  // confirms that the server picked a square and not the radius.
  EXPECT_EQ(got.time, (FreightTime{30, 45}));
  EXPECT_EQ(got.distanceSource, "road");
  ASSERT_TRUE(got.distanceM && local.distanceM);
  EXPECT_GT(*got.distanceM, *local.distanceM);
  EXPECT_EQ(formatFreightDistance(got.distanceM, got.distanceSource)->ends_with(" km pela rua"),
            true);
  const auto& frame = server_->rpcCalls().back().frame;
  EXPECT_EQ(frame.at("freightId"), "fee-zones");
  EXPECT_EQ(frame.at("lat"), -23.5553);

  // Outside every zone the server uses the standard price.
  const CustomerAddress far = fpAddress(std::nullopt, std::nullopt, GeoPoint{-23.40, -46.50});
  got = quote(freight, far);
  EXPECT_EQ(got.status, FreightPriceStatus::usedStandardFallback);
  EXPECT_EQ(got.priceCents, 1500);
  EXPECT_EQ(got.message, "Fora da área de entrega, usando taxa padrão");

  // An empty answer: not covered, even though the local price was available.
  quotes_->script("fee-zones", RpcReply::result(boost::json::object{}));
  got = quote(freight, pinned);
  EXPECT_EQ(got.status, FreightPriceStatus::unavailable);
  EXPECT_EQ(got.message, "Fora da área de entrega");
  EXPECT_FALSE(got.confirmable());

  // A refused call keeps the local price.
  quotes_->script("fee-zones", RpcReply::error("internal", "Falhou"));
  // The whole calculation is compared, so the straight distance and its source must come back
  // unchanged as well as the price.
  EXPECT_EQ(quote(freight, pinned), local);

  // No usable pin, or a rule priced by places: no call at all.
  const std::size_t before = quoteCalls();
  EXPECT_EQ(quote(freight, fpAddress("Centro", std::nullopt, kStore)).message,
            "Endereço sem localização, usando taxa padrão");
  // With zones, a missing address gives the standard price, whereas a rule with places answers
  // needsAddress to the same input.
  EXPECT_EQ(quote(freight, std::nullopt).status, FreightPriceStatus::usedStandardFallback);
  EXPECT_EQ(quote(placesFreight(900), pinned).status, FreightPriceStatus::usedStandardFallback);
  EXPECT_EQ(quoteCalls(), before);
}

}  // namespace
}  // namespace freight_price_test
}  // namespace pdv
