// The delivery pickers' rules through pdv-probe, with records in their
// stored forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_freight_selection_test {
namespace {

// Feeds a few shared records to the pricing, quoting and picker rules, so that rows differ in one
// input at a time: the same zones and address give 700 when calculated locally, nothing when the
// quote is empty and 650 when the quote carries a price. Output is compared as text, so the order
// of keys in the expected JSON matters.
TEST(PdvProbeFreightSelection, FreightPricesHelpersAndPickerRules) {
  // Holds two competing prices: the standard 900 and 600 for the place Jardim Paulista. A
  // calculation that expects 600 with 25 to 40 minutes therefore proves that the place was matched
  // and took precedence over the standard price.
  const std::string freight =
      R"({"id":"fee-1","tenant_id":"t","name":"Bairros",)"
      R"("standard":{"price_cents":900,"time":{"min":40,"max":60}},)"
      R"("availability_ids":[],"location_ids":[],"place_ids":[],"availabilities":[],)"
      R"("places":[{"id":"p-jd","name":"Jardim Paulista","price_cents":600,)"
      R"("time":{"min":25,"max":40}}],"locations":[],"is_active":true,)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  // Has no standard price, only a zone with a 3000 m radius, so an address can be priced here by
  // distance alone.
  const std::string zones =
      R"({"id":"fee-2","tenant_id":"t","name":"Zonas",)"
      R"("availability_ids":[],"location_ids":[],"place_ids":[],"availabilities":[],"places":[],)"
      R"("locations":[{"id":"z","kind":"km","price_cents":700,"time":{"min":25,"max":40},)"
      R"("radius_m":3000}],"is_active":true,)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  // The neighborhood is abbreviated on purpose for the match: "Jd Paulista" has to be recognised
  // as the place "Jardim Paulista". With no coordinates, the route link must fall back to the
  // written address, percent-encoded, where a comma becomes %2C.
  const std::string address =
      R"({"id":"a1","name":"Casa","street":"Rua Augusta","number":"10","city":"São Paulo",)"
      R"("state":"SP","neighborhood":"Jd Paulista"})";
  // Lies about 952 m from the store in a straight line, roughly 712 m north to south and 632 m
  // east to west, which is inside the 3000 m zone and so costs 700. Having coordinates, it is
  // routed by them instead of by its street.
  const std::string pinned =
      R"({"id":"a2","name":"Casa","street":"Rua Augusta","city":"São Paulo","state":"SP",)"
      R"("latitude":-23.5553,"longitude":-46.6622})";
  // Rows that pass null in place of this position expect a null distance.
  const std::string store = R"({"lat":-23.5617,"lng":-46.656})";
  // Shares its freight_id with the first freight but not its name or price. The initial
  // calculation must return the stored 1490 and not recompute 600, and the kept name must be
  // "iFood" and not "Bairros".
  const std::string kept =
      R"({"freight_id":"fee-1","name":"iFood","price_cents":1490,"time_min":30,"time_max":50})";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A successful quote with empty data means unavailable, even though the local calculation would
  // find 700 for the same address. For manual prices the comma is the decimal separator, so
  // "12,50" is 1250 cents, and empty text is null rather than zero. A distance of 150 m reads "0,1
  // km", not 0,2. The route base needs https: the http one gives null, and a trailing slash on the
  // base is not doubled in the link.
  const Case cases[] = {
      {{"call", "calculateFreightPrice", freight, address, "null"},
       R"({"priceCents":600,"placeName":"Jardim Paulista","status":"available","message":null,)"
       R"("time":{"min":25,"max":40},"isManual":false,"distanceM":null,"distanceSource":null})"
       "\n"},
      {{"call", "calculateFreightPrice", zones, pinned, store},
       R"({"priceCents":700,"placeName":null,"status":"available","message":null,)"
       R"("time":{"min":25,"max":40},"isManual":false,"distanceM":952,"distanceSource":"straight"})"
       "\n"},
      {{"call", "quoteFreightPrice", zones, pinned, R"({"success":true,"data":{}})", store},
       R"({"priceCents":null,"placeName":null,"status":"unavailable",)"
       R"("message":"Fora da área de entrega","time":null,"isManual":false,"distanceM":null,)"
       R"("distanceSource":null})"
       "\n"},
      {{"call", "quoteFreightPrice", zones, pinned,
        R"({"success":true,"data":{"price_cents":650,"location_id":"z","distance_m":1240,)"
        R"("distance_source":"road"}})",
        store},
       R"({"priceCents":650,"placeName":null,"status":"available","message":null,)"
       R"("time":{"min":0,"max":0},"isManual":false,"distanceM":1240,"distanceSource":"road"})"
       "\n"},
      {{"call", "initialFreightCalculation", freight, address, kept, "null"},
       R"({"priceCents":1490,"placeName":null,"status":"available","message":"Valor do pedido",)"
       R"("time":{"min":30,"max":50},"isManual":false,"distanceM":null,"distanceSource":null})"
       "\n"},
      {{"call", "manualFreightTime", zones, "null", "null"}, R"({"min":0,"max":0})"
                                                             "\n"},
      {{"call", "keptFreightName", freight, kept}, "\"iFood\"\n"},
      {{"call", "shouldApplyQuote", "false", R"("fee-1")", R"("fee-2")", R"("fee-2")"}, "true\n"},
      {{"call", "parseManualFreightCents", R"("12,50")"}, "1250\n"},
      {{"call", "parseManualFreightCents", R"("")"}, "null\n"},
      {{"call", "addressWithPlace", address, freight, R"("Jardim Paulista")"},
       R"({"id":"a1","name":"Casa","street":"Rua Augusta","number":"10","city":"São Paulo",)"
       R"("state":"SP","place_id":"p-jd","neighborhood":"Jardim Paulista"})"
       "\n"},
      {{"call", "showsNeighborhoodFix", freight,
        R"({"priceCents":900,"status":"usedStandardFallback"})", "true"},
       "true\n"},
      {{"call", "formatFreightDistance", "150", "null"}, "\"0,1 km em linha reta\"\n"},
      {{"call", "FreightListTile.subtitle", freight}, "\"1 bairros\"\n"},
      {{"call", "CustomerSelectionPanel.initialStep", "false", "null", R"("11999")"},
       "\"_Step.form\"\n"},
      {{"call", "avatarLetter", R"("élida")"}, "\"É\"\n"},
      {{"call", "_openRoute", R"("https://maps.example.com")", address},
       "\"https://maps.example.com/maps/search/?api=1&query="
       "Rua%20Augusta%2C%2010%2C%20Jd%20Paulista%2C%20S%C3%A3o%20Paulo\"\n"},
      {{"call", "_openRoute", R"("https://maps.example.com/")", pinned},
       "\"https://maps.example.com/maps/search/?api=1&query=-23.5553,-46.6622\"\n"},
      {{"call", "_openRoute", R"("http://maps.example.com")", pinned}, "null\n"},
  };
  // The shared helper takes this local type as it is, so Case must keep the shape that it expects.
  // The table has no status column; rows that must fail need a test of their own.
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_freight_selection_test
}  // namespace pdv
