/*
 * Checks the readers and writers of the courier service models against fixtures and inline JSON.
 * Bad required keys must raise CourierFormatError with an exact text, and the order in which keys
 * are tested decides which text appears. Many optional fields with a wrong type instead fall back
 * to a neutral value, and a bad settlement adjustment is dropped from its list. The enum tests pin
 * the fallbacks behind this, and the writer tests pin key order and explicit nulls.
 */
#include <gtest/gtest.h>

#include "core/models/courier_service/courier_board.h"
#include "core/models/courier_service/courier_enums.h"
#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_position.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/courier_service/route_plan.h"
#include "core/models/courier_service/route_suggestion.h"
#include "core/models/courier_service/settlement_input.h"
#include "core/models/courier_service/settlement_preview.h"
#include "core/models/courier_service/shift_summary.h"
#include "tests/core/models/people_fixtures.h"

namespace pdv {
namespace courier_service_readers_test {
namespace {

using test::people::compact;
using test::people::fixture;
using test::people::fixtureText;
using test::people::json;

// Turns a failed read into its message so that the cases below can be plain string comparisons.
// Just CourierFormatError is caught; an exception of another type escapes and fails the test.
template <typename T>
std::string failureOf(const char* text) {
  try {
    (void)T::fromJson(json(text));
  } catch (const CourierFormatError& e) {
    return e.what();
  }
  // Reached when the read succeeds. The marker matches no expected message, so an unexpected
  // success shows up as a readable mismatch.
  return "(read)";
}

TEST(CourierServiceReaders, FixturesReadAsExpected) {
  // The reader is a generic parameter because each lambda below has its own type. Comparing
  // describe() with a second fixture shows how the input was understood, defaults included, which
  // a round trip would not show.
  const auto check = [](const char* name, auto read) {
    SCOPED_TRACE(name);
    // For "route_plan" the pair is courier_service/route_plan.input.json and
    // courier_service/route_plan.expected.json.
    const std::string base = std::string("courier_service/") + name;
    EXPECT_EQ(compact(read(fixture(base + ".input.json"))),
              compact(fixture(base + ".expected.json")));
  };
  check("settlement_preview",
        [](const boost::json::object& j) { return SettlementPreview::fromJson(j).describe(); });
  check("courier_board",
        [](const boost::json::object& j) { return CourierBoard::fromJson(j).describe(); });
  check("route_plan",
        [](const boost::json::object& j) { return RoutePlan::fromJson(j).describe(); });
  check("route_suggestion",
        [](const boost::json::object& j) { return RouteSuggestion::fromJson(j).describe(); });
  check("courier_pairing",
        [](const boost::json::object& j) { return CourierPairing::fromJson(j).describe(); });
}

// The required keys are tested in a fixed order; the first one that fails
// names the message.
TEST(CourierServiceReaders, ExactErrorTexts) {
  // The inside of a valid shift view without braces, so a case can append one bad key and be sure
  // that this key causes the failure.
  constexpr const char* kShift =
      R"("shift_id":"s","courier_id":"c","started_at":"2024-03-01T10:00:00Z")";
  const struct {
    const char* name;
    // The read is wrapped in a function so that it runs in the loop below, where the case name is
    // attached to a mismatch.
    std::function<std::string()> fail;
    const char* message;
  } cases[] = {
      {"shift view without anything", [] { return failureOf<CourierShiftView>("{}"); },
       R"(Missing or invalid "shift_id")"},
      {"shift view with an empty shift id",
       [] { return failureOf<CourierShiftView>(R"({"shift_id":"","courier_id":5})"); },
       R"(Missing or invalid "shift_id")"},
      {"shift view, courier before start",
       [] { return failureOf<CourierShiftView>(R"({"shift_id":"s","started_at":"x"})"); },
       R"(Missing or invalid "courier_id")"},
      {"shift view with a start that does not parse",
       [] {
         // Month 13 does not exist. A date that is present but cannot be parsed gives the same
         // message as a missing one.
         return failureOf<CourierShiftView>(
             R"({"shift_id":"s","courier_id":"c","started_at":"2024-13-45"})");
       },
       R"(Missing or invalid "started_at")"},
      {"shift view with a numeric route",
       [kShift] {
         // The joined string is a temporary, but it lives until the end of the full expression, so
         // the pointer from c_str() stays valid during the call. A numeric route id is refused,
         // while an empty text reads as no route in a later test.
         return failureOf<CourierShiftView>(
             ("{" + std::string(kShift) + R"(,"route_id":7})").c_str());
       },
       R"(Missing or invalid "route_id")"},
      {"summary without shift", [] { return failureOf<ShiftSummary>(R"({"delivered":1})"); },
       R"(Missing or invalid "shift.id")"},
      {"summary whose shift is a list", [] { return failureOf<ShiftSummary>(R"({"shift":[]})"); },
       R"(Missing or invalid "shift.id")"},
      {"summary shift with only an id",
       [] { return failureOf<ShiftSummary>(R"({"shift":{"id":"s"}})"); },
       R"(Missing or invalid "shift.started_at")"},
      {"settlement, id first",
       [] { return failureOf<CourierSettlement>(R"({"shift_id":"s","decided_at":"x"})"); },
       R"(Missing or invalid "id")"},
      {"settlement, then shift id",
       [] { return failureOf<CourierSettlement>(R"({"id":"x","decided_at":"2024-03-01"})"); },
       R"(Missing or invalid "shift_id")"},
      {"settlement, then decision time",
       [] { return failureOf<CourierSettlement>(R"({"id":"x","shift_id":"s"})"); },
       R"(Missing or invalid "decided_at")"},
      {"adjustment of an unknown kind",
       [] { return failureOf<SettlementAdjustment>(R"({"kind":"tip","cents":100})"); },
       R"(Unknown adjustment kind "tip")"},
      {"adjustment without kind",
       [] { return failureOf<SettlementAdjustment>(R"({"cents":100})"); },
       R"(Unknown adjustment kind "null")"},
      {"adjustment with a numeric kind",
       [] { return failureOf<SettlementAdjustment>(R"({"kind":12.5,"cents":100})"); },
       R"(Unknown adjustment kind "12.5")"},
      {"adjustment in upper case",
       [] { return failureOf<SettlementAdjustment>(R"({"kind":"BONUS","cents":100})"); },
       R"(Unknown adjustment kind "BONUS")"},
      {"adjustment without cents",
       [] { return failureOf<SettlementAdjustment>(R"({"kind":"bonus","cents":"100"})"); },
       R"(Missing or invalid "cents")"},
      {"preview without summary",
       [] { return failureOf<SettlementPreview>(R"({"shift_id":"s"})"); }, R"(Missing "summary")"},
      {"preview, summary before shift id",
       [] { return failureOf<SettlementPreview>(R"({"summary":"x"})"); }, R"(Missing "summary")"},
      {"preview, shift id before the summary's keys",
       [] { return failureOf<SettlementPreview>(R"({"summary":{}})"); },
       R"(Missing or invalid "shift_id")"},
      {"preview, the summary's keys",
       [] { return failureOf<SettlementPreview>(R"({"summary":{},"shift_id":"s"})"); },
       R"(Missing or invalid "shift.id")"},
      {"preview, then the settlement's keys",
       [] {
         // The summary is complete here, with shift id and start, so reading gets as far as the
         // settlement, which lacks its decision time. The error from the nested object comes out
         // unchanged.
         return failureOf<SettlementPreview>(
             R"({"summary":{"shift":{"id":"s","started_at":"2024-03-01T10:00:00Z"}},"shift_id":"s",)"
             R"("settlement":{"id":"x","shift_id":"s"}})");
       },
       R"(Missing or invalid "decided_at")"},
      {"pairing order", [] { return failureOf<CourierPairing>(R"({"id":"p","qr_payload":"q"})"); },
       R"(Missing or invalid "store_id")"},
      {"pairing without expiry",
       [] { return failureOf<CourierPairing>(R"({"id":"p","store_id":"s","qr_payload":"q"})"); },
       R"(Missing or invalid "expires_at")"},
      {"pairing account before courier id",
       [] {
         // Two faults compete: an empty phone in the account and a numeric courier id. The phone
         // is reported, so the account is read first and an empty text counts as missing.
         return failureOf<CourierPairing>(
             R"({"id":"p","store_id":"s","qr_payload":"q","expires_at":"2024-03-01",)"
             R"("account":{"id":"a","phone":""},"courier_id":5})");
       },
       R"(Missing or invalid "phone")"},
      {"pairing with a numeric courier id",
       [] {
         // The same numeric courier id without an account; now nothing fails ahead of it and it
         // gets the message.
         return failureOf<CourierPairing>(
             R"({"id":"p","store_id":"s","qr_payload":"q","expires_at":"2024-03-01","courier_id":5})");
       },
       R"(Missing or invalid "courier_id")"},
      {"route order",
       [] { return failureOf<CourierRoute>(R"({"id":"r","store_id":"s","created_at":"x"})"); },
       R"(Missing or invalid "courier_id")"},
      {"route without creation time",
       [] {
         // Here stops is not a list either, but the creation time is tested before it.
         return failureOf<CourierRoute>(R"({"id":"r","store_id":"s","courier_id":"c","stops":3})");
       },
       R"(Missing or invalid "created_at")"},
      {"route stops that are not a list",
       [] {
         // A missing stops key is allowed and gives an empty list, but a value of another type
         // fails the route. This message names no key.
         return failureOf<CourierRoute>(
             R"({"id":"r","store_id":"s","courier_id":"c","created_at":"2024-03-01","stops":{}})");
       },
       "Expected a list"},
      {"route stop that is not an object",
       [] {
         // The first stop is valid and the second is a number, and the whole route fails. Stops
         // are stricter than settlement adjustments, where a bad entry is dropped.
         return failureOf<CourierRoute>(
             R"({"id":"r","store_id":"s","courier_id":"c","created_at":"2024-03-01","stops":[{"id":"s","order_id":"o"},1]})");
       },
       "Not an object"},
      {"route stop without order",
       [] {
         // The nested key is named without a prefix, unlike the "shift.id" form used by the
         // summary.
         return failureOf<CourierRoute>(
             R"({"id":"r","store_id":"s","courier_id":"c","created_at":"2024-03-01","stops":[{"id":"s"}]})");
       },
       R"(Missing or invalid "order_id")"},
      {"position without lat",
       [] { return failureOf<CourierPosition>(R"({"at":"2024-03-01T10:00:00Z","lng":-47})"); },
       R"(Missing or invalid "lat")"},
      {"position, time first", [] { return failureOf<CourierPosition>(R"({"lat":"1"})"); },
       R"(Missing or invalid "at")"},
      {"plan, stops first", [] { return failureOf<RoutePlan>(R"({"stops":"x"})"); },
       "Expected a list"},
      {"plan without distance", [] { return failureOf<RoutePlan>(R"({"planned_s":1})"); },
       R"(Missing or invalid "planned_m")"},
      {"plan with a huge distance",
       [] { return failureOf<RoutePlan>(R"({"planned_m":1e300,"planned_s":1})"); },
       R"(Missing or invalid "planned_m")"},
      {"plan stop without order",
       [] {
         // The position is a number too, but the message is about the missing order id.
         return failureOf<RoutePlan>(R"({"stops":[{"position":1}],"planned_m":1,"planned_s":1})");
       },
       R"(Missing or invalid "order_id")"},
      {"suggested route, leave time",
       [] {
         // The other three values are present, so the leave time is the one left to fail.
         return failureOf<SuggestedRoute>(R"({"courier_id":"c","planned_m":1,"planned_s":2})");
       },
       R"(Missing or invalid "leaves_in_s")"},
      {"skipped order", [] { return failureOf<SkippedOrder>(R"({"order_id":1})"); },
       R"(Missing or invalid "order_id")"},
      {"account id", [] { return failureOf<CourierAccount>(R"({"phone":"1"})"); },
       R"(Missing or invalid "id")"},
  };
  for (const auto& c : cases) {
    // The full text is compared, so rewording a message or changing the order of the checks in a
    // reader breaks a case here.
    EXPECT_EQ(c.fail(), c.message) << c.name;
  }
}

TEST(CourierServiceReaders, SummaryFromAShiftAloneHasNeutralValues) {
  // Apart from the shift, both keys have the wrong type: a count in quotes and an object where a
  // list belongs. Neither throws; delivered becomes 0 and items becomes an empty list.
  const ShiftSummary s = ShiftSummary::fromJson(json(
      R"({"shift":{"id":"s","started_at":"2024-03-01T10:00:00Z"},"delivered":"3","items":{}})"));
  // Missing amounts are 0, but the payout and the end time are null, so an unknown payout can be
  // told apart from a payout of zero. The start time gains milliseconds.
  EXPECT_EQ(compact(s.describe()),
            R"({"storeId":"","startedAt":"2024-03-01T10:00:00.000Z","endedAt":null,"delivered":0,)"
            R"("failed":0,"canceled":0,"cashCents":0,"cardMachine":[],"cardMachineCents":0,)"
            R"("paidOnlineCents":0,"awaitingOnlineCents":0,"other":[],"freightCents":0,)"
            R"("payoutCents":null,"settled":false,"kmM":0,"onRouteS":0,"items":[]})");

  // A date without a time is enough for started_at here. The other oddities sit in optional keys
  // and must not stop the read.
  const CourierShiftView view = CourierShiftView::fromJson(
      json(R"({"shift_id":"s","courier_id":"c","started_at":"2024-03-01","delivered":"3",)"
           R"("route_id":"","state":"busy_elsewhere","courier_name":5})"));
  EXPECT_FALSE(view.delivered);
  // An empty route id means no route, so callers need not test for an empty text.
  EXPECT_FALSE(view.routeId);
  // A name of the wrong type becomes an empty text, not "5".
  EXPECT_EQ(view.courierName, "");
  EXPECT_EQ(view.state, CourierShiftState::busyElsewhere);
}

TEST(CourierServiceReaders, EnumerationsMatchExactlyWithTheirFallbacks) {
  const auto v = [](const char* text) { return parseJsonText(text); };
  // parse takes a pointer to a JSON value, so the values are kept in an array that outlives the
  // calls. A null pointer stands for a key that is not there.
  const boost::json::value texts[] = {v(R"("on_route")"), v(R"("ON_ROUTE")"), v(R"("")"), v("1")};
  EXPECT_EQ(CourierShiftState::parse(&texts[0]), CourierShiftState::onRoute);
  // Matching is case sensitive: "ON_ROUTE" is not on_route and becomes unknown, as do an empty
  // text, a number and an absent key.
  EXPECT_EQ(CourierShiftState::parse(&texts[1]), CourierShiftState::unknown);
  EXPECT_EQ(CourierShiftState::parse(&texts[2]), CourierShiftState::unknown);
  EXPECT_EQ(CourierShiftState::parse(&texts[3]), CourierShiftState::unknown);
  EXPECT_EQ(CourierShiftState::parse(nullptr), CourierShiftState::unknown);

  const boost::json::value reasons[] = {v(R"("address_not_found")"), v(R"("dog")"), v("3"),
                                        v("null")};
  // A failure reason has two fallbacks. Something present but not recognised, such as "dog" or 3,
  // becomes other; null or an absent key becomes nullopt, so that a stop without a reason does not
  // seem to have one.
  EXPECT_EQ(StopFailureReason::parse(&reasons[0]), StopFailureReason::addressNotFound);
  EXPECT_EQ(StopFailureReason::parse(&reasons[1]), StopFailureReason::other);
  EXPECT_EQ(StopFailureReason::parse(&reasons[2]), StopFailureReason::other);
  EXPECT_EQ(StopFailureReason::parse(&reasons[3]), std::nullopt);
  EXPECT_EQ(StopFailureReason::parse(nullptr), std::nullopt);

  const boost::json::value resolvers[] = {v(R"("store")"), v(R"("Store")")};
  EXPECT_EQ(StopResolver::parse(&resolvers[0]), StopResolver::store);
  // The resolver has no catch-all value, so an unrecognised text gives nullopt, the same as an
  // absent key.
  EXPECT_EQ(StopResolver::parse(&resolvers[1]), std::nullopt);
  EXPECT_EQ(StopResolver::parse(nullptr), std::nullopt);

  const boost::json::value precision[] = {v(R"("near")"), v(R"("gps")")};
  EXPECT_EQ(StopPrecision::parse(&precision[0]), StopPrecision::near);
  // For precision the fallback is the enum's own value none, not an empty optional.
  EXPECT_EQ(StopPrecision::parse(&precision[1]), StopPrecision::none);

  // Each listed kind must come back from its own wire text. A value added to kValues whose text
  // parse does not know would fail here.
  for (const auto kind : SettlementAdjustmentKind::kValues) {
    const boost::json::value wire(SettlementAdjustmentKind(kind).wire());
    EXPECT_EQ(SettlementAdjustmentKind::parse(&wire), kind);
  }
  // This enum has no fallback: an unknown kind throws, which is what the adjustment messages above
  // rely on.
  EXPECT_THROW(SettlementAdjustmentKind::parse(nullptr), CourierFormatError);
}

TEST(CourierServiceReaders, BadAdjustmentsDropOutButTheSettlementReads) {
  // Five entries go in. The unknown kind "gorjeta", the advance without cents and the bare 7 are
  // dropped; the bonus and the last entry stay, which leaves two.
  const CourierSettlement s = CourierSettlement::fromJson(
      json(R"({"id":"x","shift_id":"s","decided_at":"2024-03-01T10:00:00Z","adjustments":[)"
           R"({"kind":"bonus","cents":100},{"kind":"gorjeta","cents":5},{"kind":"advance"},7,)"
           R"({"kind":"other","cents":-250.9,"km_m":"1","note":3}]})"));
  // ASSERT stops the test here, because the lines below index the second element.
  ASSERT_EQ(s.adjustments.size(), 2u);
  // Truncation goes toward zero, so -250.9 gives -250 and not -251.
  EXPECT_EQ(s.adjustments[1].cents, -250);
  // Wrong types in the optional distance and note clear just those fields; the adjustment itself
  // is kept.
  EXPECT_FALSE(s.adjustments[1].kmM);
  EXPECT_FALSE(s.adjustments[1].note);
  // The JSON has no status, and that reads as unknown.
  EXPECT_EQ(s.status, CourierSettlementStatus::unknown);
}

TEST(CourierServiceReaders, RoutesCountOnlyExactlyDeliveredStops) {
  // Three stops, one counted: "DELIVERED" in upper case and a stop without a status do not add to
  // the count.
  const CourierRoute r = CourierRoute::fromJson(
      json(R"({"id":"r","store_id":"s","courier_id":"c","created_at":"2024-03-01",)"
           R"("stops":[{"id":"1","order_id":"a","status":"delivered"},)"
           R"({"id":"2","order_id":"b","status":"DELIVERED"},{"id":"3","order_id":"c"}]})"));
  EXPECT_EQ(r.deliveredCount(), 1u);
  // A route without the stops key is valid and has none, in contrast to the non-list value tested
  // above.
  EXPECT_TRUE(CourierRoute::fromJson(
                  json(R"({"id":"r","store_id":"s","courier_id":"c","created_at":"2024-03-01"})"))
                  .stops.empty());
}

TEST(CourierServiceWriters, AdjustmentAndInput) {
  SettlementAdjustment a;
  a.id = "adj-1";
  a.kind = SettlementAdjustmentKind::extraTrip;
  a.cents = -300;
  // The id is set but not written. Unset distance and note appear as null, whereas the courier
  // record leaves its absent keys out.
  EXPECT_EQ(compact(a.toJson()), R"({"kind":"extra_trip","cents":-300,"km_m":null,"note":null})");
  a.kmM = 1200;
  a.note = "Volta";
  EXPECT_EQ(compact(a.toJson()),
            R"({"kind":"extra_trip","cents":-300,"km_m":1200,"note":"Volta"})");

  // With just the cash set, the remaining keys must still be written with their defaults: false
  // for flags, an empty list and a null comment.
  SettlementInput input;
  input.cashReceivedCents = 14500;
  EXPECT_EQ(compact(input.toJson()),
            R"({"cash_received_cents":14500,"card_checked":false,"rained":false,"adjustments":[],)"
            R"("comment":null,"paid_from_drawer":false,"send_whatsapp":false})");
  // The adjustment gets the same form inside the list as on its own, again without its id.
  input.adjustments.push_back(a);
  input.comment = "ok";
  input.rained = true;
  EXPECT_EQ(compact(input.toJson()),
            R"({"cash_received_cents":14500,"card_checked":false,"rained":true,"adjustments":[)"
            R"({"kind":"extra_trip","cents":-300,"km_m":1200,"note":"Volta"}],)"
            R"("comment":"ok","paid_from_drawer":false,"send_whatsapp":false})");
}

}  // namespace
}  // namespace courier_service_readers_test
}  // namespace pdv
