#pragma once
// The marketplace and courier part of a day, as the operator does it on the
// board (screenshots of each step named after `shot`): automatic
// acceptance switched off, an iFood order arriving through
// the stand-in server and accepted from its screen, a route dispatched with
// a courier on shift, the delivered orders finished from the route's card
// and the ended shift settled with the cash the courier collected. Each step
// records a fatal failure when it cannot go on.

#include <cstdint>
#include <string>

#include "tests/e2e/support/running_app.h"

namespace pdv {
struct CourierShiftView;
}

namespace pdv::test {

// The stand-in server's token, for the calls the marketplace relay makes
// (the child reads it from this variable).
inline constexpr const char* kStandinTokenVariable = "PDV_E2E_STANDIN_TOKEN";
// The iFood order that arrives during the run, made from the demo day's
// delivery in the kitchen (#9).
inline constexpr const char* kArrivingOrderId = "0e0e0e0e-0000-4000-8000-000000000301";
// The demo day's delivery ready on the counter (#7), paid by Pix.
inline constexpr const char* kReadyDeliveryId = "0e0e0e0e-0000-4000-8000-000000000007";
inline constexpr const char* kPauloId = "44444444-4444-4444-8444-444444444401";
// The iFood order is paid in cash on delivery: its whole amount is what
// Paulo brings back (the customer pays with a R$ 50,00 note).
inline constexpr std::int64_t kArrivingTotalCents = 4380;

void switchOffAutomaticAcceptance(RunningApp& app, const std::string& shot);
// The iFood order arrives, alerts, and is accepted from its screen.
void acceptTheArrivingOrder(RunningApp& app, const std::string& shot);
const CourierShiftView* openShiftOf(RunningApp& app, const std::string& courierId);
// A route of the accepted order and the delivery on the counter, with
// Paulo; the route's id, empty after a (non-fatal) failure.
std::string dispatchARoute(RunningApp& app, const std::string& shot);
// Paulo's phone (the stand-in's, a step apart) marks the route's stops
// delivered; the operator finishes the delivered orders from the route's
// card. With no register open, finishing must ask for one (it is opened
// with R$ 100,00).
void deliverAndFinish(RunningApp& app, const std::string& routeId, const std::string& shot);
// Paulo's phone ends the shift a step after the last delivery; the store
// settles it with the cash he collected.
void settleTheShift(RunningApp& app, const std::string& shiftId, const std::string& shot);

// What the stand-in's courier service kept, read while it runs: one route of
// the iFood order and the ready delivery with Paulo, and one settlement of
// `shiftId` with the card checked and the cash he collected, confirmed with
// no difference (non-fatal failures).
void expectRouteAndSettlementKeptOnce(const std::string& baseUrl, const std::string& token,
                                      const std::string& shiftId);

}  // namespace pdv::test
