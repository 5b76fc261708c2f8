/*
 * Checks how saved records become the snapshots stored inside an order: customers, tables,
 * couriers, freights, addresses and products, with the address also converted back. Results are
 * mostly compared as JSON text, so a field that should stay empty shows up as soon as it is
 * filled. Product lines take their timestamps from the server clock, which the test must replace
 * before it creates them. Freight conversion can fail, and does so when neither the caller nor the
 * model supplies a price and a time. Status entries and the parsing of "#" searches are covered at
 * the end.
 */
#include "core/models/order/order_extensions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/crypto/uuid.h"
#include "core/exceptions/state_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/status_history_factory.h"
#include "core/sync/server_clock.h"
#include "core/utils/order_control_codes.h"

namespace pdv {
namespace order_extensions_test {
namespace {

// Builds a saved address whose coordinates and stored location are set independently, so a test
// can make them agree, disagree or be absent. An empty storedLocation means JSON null; other text
// must be valid JSON.
CustomerAddress addressAt(std::optional<double> lat, std::optional<double> lng,
                          std::string_view storedLocation) {
  CustomerAddress a;
  a.id = "ca-1";
  a.name = "Trabalho";
  a.street = "Rua A";
  a.number = "10";
  a.city = "Franca";
  a.state = "SP";
  a.zipcode = "14400-000";
  a.placeId = "p-1";
  a.neighborhood = "Centro";
  a.latitude = lat;
  a.longitude = lng;
  a.location = storedLocation.empty() ? boost::json::value(nullptr) : parseJsonText(storedLocation);
  return a;
}

// Turns an absent location into the word "none", so one text column of the table covers both a
// written object and no object.
std::string locationText(const OrderShippingAddress& address) {
  return address.location ? toJsonText(*address.location) : "none";
}

// The latitude and longitude fields are the authority, and the stored object survives only while
// it describes the same point. When kept, it stays untouched, with extras such as "source" or a
// third coordinate. When it differs or cannot be read, a plain GeoJSON point replaces it and those
// extras are lost.
TEST(OrderExtensionsTest, ShippingAddressKeepsTheStoredLocationOnlyWhileItMatches) {
  struct Case {
    std::optional<double> lat, lng;
    const char* stored;
    const char* location;
  };
  // The rows bracket the tolerance: a difference of 0.00000005 degrees is a match, one of 0.001 is
  // not. Both the lat/lng shape and the GeoJSON shape are understood for the comparison.
  const Case cases[] = {
      // 0.00000005 degrees away: the stored object (in its own shape) stays.
      {-21.12, -47.81, R"({"lat":-21.12000005,"lng":-47.81,"source":"gps"})",
       R"({"lat":-21.12000005,"lng":-47.81,"source":"gps"})"},
      {-21.12, -47.81, R"({"type":"Point","coordinates":[-47.81,-21.12,530]})",
       R"({"type":"Point","coordinates":[-47.81,-21.12,530]})"},
      // 0.001 degrees away: rebuilt from the coordinates.
      {-21.12, -47.81, R"({"type":"Point","coordinates":[-47.811,-21.12]})",
       R"({"type":"Point","coordinates":[-47.81,-21.12]})"},
      // Unreadable stored location: rebuilt.
      {-21.12, -47.81, R"({"coordinates":"x"})",
       R"({"type":"Point","coordinates":[-47.81,-21.12]})"},
      {-21.12, -47.81, "", R"({"type":"Point","coordinates":[-47.81,-21.12]})"},
      // Without coordinates there is no location, whatever is stored.
      {std::nullopt, std::nullopt, R"({"type":"Point","coordinates":[-47.81,-21.12]})", "none"},
      {-21.12, std::nullopt, R"({"type":"Point","coordinates":[-47.81,-21.12]})", "none"},
  };
  for (const Case& c : cases) {
    const OrderShippingAddress out =
        CustomerAddressToOrder::toOrderShippingAddress(addressAt(c.lat, c.lng, c.stored), "Zona 1");
    EXPECT_EQ(locationText(out), c.location) << c.stored;
  }
}

// The saved address's id goes to customer_address_id and its placeId to freight_place_id, while
// the order address's own id and place record stay empty. The place name is not part of the saved
// address, so it comes from the caller.
TEST(OrderExtensionsTest, ShippingAddressCopiesTheAddressAndDropsBlankReferences) {
  CustomerAddress address = addressAt(std::nullopt, std::nullopt, "");
  // A reference of spaces must count as absent; the expected JSON below has no "reference" key at
  // all.
  address.reference = "   ";
  OrderShippingAddress out = CustomerAddressToOrder::toOrderShippingAddress(address, "Zona 1");
  EXPECT_EQ(toJsonText(out.toJson()),
            R"({"customer_address_id":"ca-1","name":"Trabalho","street":"Rua A","number":"10",)"
            R"("neighborhood":"Centro","city":"Franca","state":"SP","zipcode":"14400-000",)"
            R"("freight_place_id":"p-1","place_name":"Zona 1"})");
  address.reference = "  perto da praça ";
  out = CustomerAddressToOrder::toOrderShippingAddress(address);
  // A reference with real text is copied as typed, outer spaces included: the blank check does not
  // trim the stored value.
  EXPECT_EQ(out.reference, "  perto da praça ");
  // Without the second argument there is no place name, and none is taken from the address.
  EXPECT_FALSE(out.placeName);
  EXPECT_FALSE(out.id);
  EXPECT_FALSE(out.place);
}

// The way back has to fill fields that an order address may lack. Missing text becomes "" and a
// missing name gets a fixed label, while missing coordinates stay empty instead of becoming 0,
// which would be a real point on the map.
TEST(OrderExtensionsTest, ShippingAddressBackToACustomerAddress) {
  const OrderShippingAddress bare = OrderShippingAddress::fromJson(
      parseJsonText(R"({"street":"Rua B","city":"Franca"})").as_object());
  const CustomerAddress a = bare.toCustomerAddress();
  EXPECT_EQ(a.id, "");
  EXPECT_EQ(a.name, "Endereço");
  EXPECT_EQ(a.state, "");
  EXPECT_EQ(a.zipcode, "");
  EXPECT_FALSE(a.latitude);
  // On the customer side the location is a JSON value, so its absence is JSON null and not an
  // empty optional.
  EXPECT_TRUE(a.location.is_null());

  // The house number is given as a JSON number here to show that the reader accepts it and keeps
  // it as text, "120".
  const OrderShippingAddress full = OrderShippingAddress::fromJson(parseJsonText(R"({
      "customer_address_id":"ca-9","name":"Casa","street":"Rua C","number":120,"city":"Franca",
      "freight_place_id":"p-2","location":{"type":"Point","coordinates":[-47.81,-21.12]}})")
                                                                       .as_object());
  const CustomerAddress b = full.toCustomerAddress();
  EXPECT_EQ(b.id, "ca-9");
  EXPECT_EQ(b.name, "Casa");
  EXPECT_EQ(b.number, "120");
  EXPECT_EQ(b.placeId, "p-2");
  // The coordinates come out of the GeoJSON pair, whose second element is the latitude. Swapping
  // the two would still compile, so both are checked.
  EXPECT_EQ(b.latitude, -21.12);
  EXPECT_EQ(b.longitude, -47.81);
  EXPECT_EQ(toJsonText(b.location), R"({"type":"Point","coordinates":[-47.81,-21.12]})");

  // Its own id wins over the saved address's.
  OrderShippingAddress withId = full;
  // With no id of its own, the address fell back to customer_address_id "ca-9" above. Now that
  // both are present, "a-1" must be used.
  withId.id = "a-1";
  EXPECT_EQ(withId.toCustomerAddress().id, "a-1");
  // A location that is not a point gives no coordinates.
  withId.location = parseJsonText(R"({"type":"Point"})").as_object();
  // Both accessors read the location each time it is asked for: after the object is replaced by
  // one without coordinates, the earlier numbers are gone.
  EXPECT_FALSE(withId.latitude());
  EXPECT_FALSE(withId.longitude());
}

// The snapshots carry a chosen part of each record. The customer's e-mail is filled in and must
// not reach the order.
TEST(OrderExtensionsTest, CustomerTableAndCourierSnapshots) {
  CustomerModel customer;
  customer.id = "c-1";
  customer.name = "Maria";
  customer.phone = "169";
  customer.email = "m@example.com";
  EXPECT_EQ(toJsonText(CustomerModelToOrder::toOrderCustomer(customer).toJson()),
            R"({"customer_id":"c-1","name":"Maria","phone":"169"})");

  TableModel table;
  table.id = "t-1";
  table.number = 12;
  EXPECT_EQ(toJsonText(TableModelToOrder::toOrderTable(table).toJson()),
            R"({"table_id":"t-1","number":12})");

  CourierModel courier;
  courier.id = "k-1";
  courier.name = "Zé";
  courier.phone = "1698";
  EXPECT_EQ(toJsonText(CourierModelToOrder::toOrderCourier(courier).toJson()),
            R"({"courier_id":"k-1","name":"Zé","phone":"1698"})");
  // The payout share, 7500 basis points or 75 percent, is copied to the snapshot once it is set.
  // The fee is not derived from it and stays empty.
  courier.payoutPercentBps = 7500;
  EXPECT_EQ(CourierModelToOrder::toOrderCourier(courier).payoutPercentBps, 7500);
  EXPECT_FALSE(CourierModelToOrder::toOrderCourier(courier).feeCents);
}

// A product is added as one sale unit at the price passed in, and that price, not one from the
// product, ends up in the snapshot. The line gets a new UUID and equal creation and update times.
TEST(OrderExtensionsTest, ProductBecomesOneUnitLineStampedWithTheServerClock) {
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  // Fixes the server time before any line is created, so the timestamps can be compared exactly.
  ScopedServerClockSource clock([now] { return now; });
  CategoryModel category;
  category.id = "cat-1";
  category.name = "Açaí";
  struct Case {
    const char* un;
    std::int64_t price, quantity, total;
  };
  // For KG and L one unit is stored as quantity 1000, yet the total is the price of a single
  // kilogram or litre: 3990 × 1000 / 1000 = 3990. G, ml and un store quantity 1. The unit's
  // spelling, upper or lower case, is kept in the snapshot.
  const Case cases[] = {{"KG", 3990, 1000, 3990},
                        {"G", 5, 1, 5},
                        {"un", 1250, 1, 1250},
                        {"L", 800, 1000, 800},
                        {"ml", 2, 1, 2}};
  for (const Case& c : cases) {
    ProductModel product;
    product.id = "prod-1";
    product.name = "Açaí no copo";
    product.un = c.un;
    product.code = "EXT-7";
    // These flags are set against the values expected in the JSON below: canDivide is true but
    // can_divide is written false, and complementEnable is false but complement_enable is written
    // true. So the snapshot does not take them from the product. The service charge flag, in
    // contrast, does reach the line.
    product.canDivide = true;
    product.complementEnable = false;
    product.enableServiceCharge = false;
    const OrderItem line = ProductModelToOrderItem::toOrderItem(product, category, c.price);
    EXPECT_EQ(line.quantity, c.quantity) << c.un;
    EXPECT_EQ(line.subTotalCents, c.total) << c.un;
    EXPECT_EQ(line.totalPriceCents, c.total) << c.un;
    EXPECT_TRUE(parseUuid(line.id)) << line.id;
    EXPECT_EQ(line.createdAt, now);
    EXPECT_EQ(line.updatedAt, now);
    EXPECT_FALSE(line.enableServiceCharge);
    EXPECT_FALSE(line.isManualDiscount);
    const std::string productJson = toJsonText(line.product.toJson());
    EXPECT_EQ(productJson, std::string(R"({"product_id":"prod-1","name":"Açaí no copo",)") +
                               R"("category_id":"cat-1","category_name":"Açaí","price_cents":)" +
                               std::to_string(c.price) + R"(,"can_divide":false,"un":")" + c.un +
                               R"(","external_code":"EXT-7","complement_enable":true})");
    // The condition is true as soon as one of these optional parts is filled, so it passes only
    // for a bare line.
    EXPECT_FALSE(line.complements || line.compositions || line.campaign || line.upsell ||
                 line.statusCurrent || line.divider || line.combo);
  }
  // A fresh id each time.
  ProductModel p;
  p.id = "x";
  EXPECT_NE(ProductModelToOrderItem::toOrderItem(p, category, 1).id,
            ProductModelToOrderItem::toOrderItem(p, category, 1).id);
}

// Name, price and time are resolved one by one: a value from the caller wins, otherwise the
// model's own is used. With "Especial" and 900 the result still has the standard 30 to 50 minutes.
TEST(OrderExtensionsTest, FreightTakesCustomValuesOrTheStandardPricing) {
  FreightModel withStandard;
  withStandard.id = "f-1";
  withStandard.name = "Zona 1";
  withStandard.standard = FreightStandard{700, FreightTime{30, 50}};
  FreightModel without;
  without.id = "f-2";
  without.name = "Sob consulta";

  EXPECT_EQ(
      toJsonText(FreightModelToOrder::toOrderFreight(withStandard).toJson()),
      R"({"freight_id":"f-1","name":"Zona 1","price_cents":700,"time_min":30,"time_max":50})");
  EXPECT_EQ(
      toJsonText(FreightModelToOrder::toOrderFreight(withStandard, "Especial", 900).toJson()),
      R"({"freight_id":"f-1","name":"Especial","price_cents":900,"time_min":30,"time_max":50})");
  // A freight without standard pricing works when the caller gives both price and time; the name
  // may still come from the model.
  EXPECT_EQ(toJsonText(FreightModelToOrder::toOrderFreight(without, std::nullopt, 1500,
                                                           FreightTime{40, 60})
                           .toJson()),
            R"({"freight_id":"f-2","name":"Sob consulta","price_cents":1500,"time_min":40,)"
            R"("time_max":60})");
  // The unary plus turns each lambda into a plain function pointer. The lambdas have different
  // types, and the braced list needs one common type. The three calls give a price without a time,
  // a time without a price, and nothing, so half of the custom values is not enough.
  for (const auto& call : {
           +[](const FreightModel& f) { FreightModelToOrder::toOrderFreight(f, "x", 1500); },
           +[](const FreightModel& f) {
             FreightModelToOrder::toOrderFreight(f, std::nullopt, std::nullopt, FreightTime{1, 2});
           },
           +[](const FreightModel& f) { FreightModelToOrder::toOrderFreight(f); },
       }) {
    try {
      call(without);
      // Reached only when the conversion returned normally. It records the failure without
      // throwing, so the remaining calls are still tried.
      ADD_FAILURE() << "no failure without standard pricing";
    } catch (const StateError& e) {
      EXPECT_STREQ(e.what(), "FreightModel must have standard pricing or provide custom values");
    }
  }
}

// Leaving out the user drops user_id and user_name from the JSON rather than writing them as null,
// and the time is written with milliseconds.
TEST(OrderExtensionsTest, StatusHistoryFactoryLeavesObservationAndCodeEmpty) {
  const UtcTime at = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  EXPECT_EQ(toJsonText(StatusHistoryFactory::create("ready", at, "u-1", "Ana").toJson()),
            R"({"status":"ready","created_at":"2024-03-01T15:00:00.000Z","user_id":"u-1",)"
            R"("user_name":"Ana"})");
  EXPECT_EQ(toJsonText(StatusHistoryFactory::create("pending", at).toJson()),
            R"({"status":"pending","created_at":"2024-03-01T15:00:00.000Z"})");
}

// An empty optional means the text is no code search, while an empty list means it is one with no
// code typed yet, as after a lone "#". Callers must keep the two apart.
TEST(OrderControlCodesTest, ParsesHashSearches) {
  using Codes = std::optional<std::vector<std::string>>;
  // The text must start with "#" once outer spaces are ignored, so " 12 #3" is no code search.
  // Pieces are split at commas, lose their "#" and outer spaces, are put in lower case and appear
  // once: "#A7,#a7" gives a single "a7". A "#" inside a piece is just removed, so "#1#2,3" gives
  // "12" and "3".
  const std::pair<const char*, Codes> cases[] = {
      {"#12, #34", Codes{{"12", "34"}}},
      {"#A7,#a7", Codes{{"a7"}}},
      {"#", Codes{std::vector<std::string>{}}},
      {"#,,", Codes{std::vector<std::string>{}}},
      {"12", std::nullopt},
      {"", std::nullopt},
      {"  #15  ", Codes{{"15"}}},
      {"# 15 , #16", Codes{{"15", "16"}}},
      {"#1#2,3", Codes{{"12", "3"}}},
      {" 12 #3", std::nullopt},
  };
  for (const auto& [text, codes] : cases) {
    EXPECT_EQ(orderControlCodes(text), codes) << text;
  }
}

}  // namespace
}  // namespace order_extensions_test
}  // namespace pdv
