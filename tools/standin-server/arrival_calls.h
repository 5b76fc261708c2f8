#pragma once
// What reaches the server from outside the terminals while they run, on
// demand of a trial or an end-to-end test driving the real program against
// the `standin-server` process (which it cannot reach in memory):
//
// - POST /standin/order-arrivals: an order row (or a list of them) arrives
//   in the store, as a marketplace order relayed to the server does: it
//   joins the served orders (replacing a row with the same id) and is sent
//   to every open terminal as a realtime "orders" data frame. Answers
//   {"pushed": <rows>}.
// - POST /standin/courier-shifts/end {"shift_id"}: the courier ends the
//   shift on the phone now, as the demo's phones do on their own after the
//   last delivery (courier_phones.h); the shift row is pushed as
//   "courier-shifts". Answers the shift; 404 for an unknown shift.
// - POST /standin/courier-routes/deliver {"route_id"}: the courier marks
//   every pending stop of the route delivered on the phone at once, as the
//   demo's phones do one stop at a time. Each stop goes out as the courier
//   service reports a delivery (courier_service.h): the route and the shift
//   pushed (the collected payments then count in the shift's summary) and
//   the stop's order in an "orders" data frame in status "delivery" with
//   "delivered_at". Answers the route; 404 for an unknown route, 409 when
//   nothing on it is pending.
// - GET /standin/courier-requests: every request the courier service kept,
//   oldest first, as {"method", "path", "body"} (the body's JSON, or null).
//
// All four take the server's bearer token only (401 otherwise). Nothing
// else of the server changes.

#include <memory>

namespace pdv::standin {

class StandinServer;
class CourierService;

void installArrivalCalls(StandinServer& server, std::shared_ptr<CourierService> couriers);

}  // namespace pdv::standin
