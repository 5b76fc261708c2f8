// Grouping the board's orders by courier route, and the route card's stop
// and collect texts.
#include <date/tz.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "pdv/board/courier_route_grouping.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/couriers/courier_stop_texts.h"

namespace pdv {
namespace courier_route_texts_test {
namespace {

// The Z in the texts passed here means UTC; the stop labels further down show these times three
// hours earlier, in São Paulo time.
UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

// The control is what follows the first dash, so "o-a" gets "a". An id without a dash is kept
// whole, because npos + 1 wraps to 0.
std::shared_ptr<OrderModel> orderOf(const std::string& id, const std::string& status = "ready") {
  auto order = std::make_shared<OrderModel>();
  order->id = id;
  order->control = id.substr(id.find('-') + 1);
  order->statusCurrent = status;
  return order;
}

// The stop's id comes from the order's id, so two routes carrying the same order hold stops with
// equal ids. Only the route around them tells them apart.
CourierRouteStop stopOf(const std::string& orderId, CourierStopStatus status,
                        std::int64_t position = 0) {
  CourierRouteStop stop;
  stop.id = "stop-" + orderId;
  stop.orderId = orderId;
  stop.status = status;
  stop.position = position;
  return stop;
}

// The creation time is a parameter because grouping picks between routes by it, not by their place
// in the list.
CourierRoute routeOf(const std::string& id, CourierRouteStatus status, const char* createdAt,
                     std::vector<CourierRouteStop> stops) {
  CourierRoute route;
  route.id = id;
  route.status = status;
  route.createdAt = at(createdAt);
  route.stops = std::move(stops);
  return route;
}

// "route:order,order|route:order rest:order,order"
std::string groupingText(const CourierRouteGrouping& grouping) {
  std::string text;
  for (const CourierRouteGroup& group : grouping.groups) {
    // The separator is chosen while text still lacks this group, so the first group gets no bar in
    // front.
    text += (text.empty() ? "" : "|") + group.route.id + ":";
    for (std::size_t i = 0; i < group.orders.size(); ++i) {
      text += (i == 0 ? "" : ",") + group.orders[i]->id;
    }
  }
  // Written even when no group came out, which is why some expected strings begin with a space.
  text += " rest:";
  for (std::size_t i = 0; i < grouping.rest.size(); ++i) {
    text += (i == 0 ? "" : ",") + grouping.rest[i]->id;
  }
  return text;
}

// Each order is placed by its newest route. If that route's stop no longer holds the order, it
// goes to the rest and does not fall back to an older route.
TEST(CourierRouteGroupingTest, AnOrderBelongsToTheLastRouteThatStillCarriesIt) {
  using S = CourierStopStatus;
  using R = CourierRouteStatus;
  // The statuses matter for delivered stops: o-c is still on delivery and stays with its route,
  // while o-d is finished and drops to the rest even though its stop was delivered too.
  const auto a = orderOf("o-a");
  const auto b = orderOf("o-b");
  const auto c = orderOf("o-c", "delivery");
  const auto d = orderOf("o-d", "finished");
  const std::vector<std::shared_ptr<OrderModel>> orders{a, b, c, d};
  // The third case mixes several rules. r-1 keeps only o-c, r-2 lists o-a (position 1) before o-b
  // (position 2), and o-x, at position 0, vanishes because no such order is in the list.
  const struct {
    const char* name;
    std::vector<CourierRoute> routes;  // in board order
    const char* expected;
  } cases[] = {
      {"the newer of two active routes wins, whatever the board order",
       {routeOf("r-late", R::active, "2024-05-01T10:05:00Z", {stopOf("o-a", S::pending)}),
        routeOf("r-early", R::active, "2024-05-01T10:00:00Z", {stopOf("o-a", S::pending)})},
       "r-late:o-a rest:o-b,o-c,o-d"},
      {"a newer route that canceled the stop takes the order out",
       {routeOf("r-early", R::active, "2024-05-01T10:00:00Z", {stopOf("o-a", S::pending)}),
        routeOf("r-late", R::active, "2024-05-01T10:05:00Z", {stopOf("o-a", S::canceled)})},
       " rest:o-a,o-b,o-c,o-d"},
      {"orders sorted by stop position, a delivered stop stays while the order is on delivery",
       {routeOf("r-1", R::finished, "2024-05-01T10:00:00Z",
                {stopOf("o-d", S::delivered, 1), stopOf("o-c", S::delivered, 3)}),
        routeOf("r-2", R::active, "2024-05-01T10:01:00Z",
                {stopOf("o-b", S::pending, 2), stopOf("o-a", S::pending, 1),
                 stopOf("o-x", S::pending, 0)})},
       "r-1:o-c|r-2:o-a,o-b rest:o-d"},
      {"a pending stop of a route that is no longer active does not hold",
       {routeOf("r-1", R::canceled, "2024-05-01T10:00:00Z", {stopOf("o-a", S::pending)})},
       " rest:o-a,o-b,o-c,o-d"},
      {"a route of missing orders gives no group",
       {routeOf("r-1", R::active, "2024-05-01T10:00:00Z", {stopOf("o-zz", S::pending)})},
       " rest:o-a,o-b,o-c,o-d"},
  };
  for (const auto& c : cases) {
    // Flattening the result to one string checks the groups, the order inside them and the rest in
    // a single comparison.
    EXPECT_EQ(groupingText(groupOrdersByCourierRoute(orders, CourierRoutesById(c.routes))),
              c.expected)
        << c.name;
  }
  // Without routes the rest must be the input itself: the vectors compare shared pointers, so both
  // the same objects and the same sequence are required.
  const CourierRouteGrouping none = groupOrdersByCourierRoute(orders, CourierRoutesById());
  EXPECT_TRUE(none.groups.empty());
  EXPECT_EQ(none.rest, orders);
}

// Requested and paid amounts are separate and optional, since the label prefers the requested one
// and turns to the paid one when it is missing.
OrderPayment paymentOf(const std::string& kind,
                       std::optional<std::int64_t> requested = std::nullopt,
                       std::optional<std::int64_t> paid = std::nullopt) {
  OrderPayment payment;
  payment.paymentKind = kind;
  payment.amountRequestCents = requested;
  payment.amountPaidCents = paid;
  return payment;
}

// The labels join one text per payment with " + ". The expected amounts contain a no-break space
// after R$, so an ordinary space there would fail the comparison.
TEST(CourierStopTextsTest, WhatTheCourierCollects) {
  OrderPayment pixPending = paymentOf("pix", 1200);
  pixPending.online = true;
  pixPending.status = "pending";
  pixPending.paymentName = "Pix";
  // Copied before the status is cleared, so it keeps the online flag, the name and the 1200 cents.
  // The missing status alone turns "aguardando" into "pago online", which shows no amount.
  OrderPayment pixPaid = pixPending;
  pixPaid.status.reset();
  // Has only a paid amount, so its 990 cents appear as 9,90 after the payment's own name.
  OrderPayment voucher = paymentOf("other", std::nullopt, 990);
  voucher.paymentName = "Vale da casa";
  const struct {
    const char* name;
    std::optional<std::vector<OrderPayment>> payments;
    const char* expected;
  } cases[] = {
      {"no payments", std::nullopt, "nada a receber"},
      {"an empty list", std::vector<OrderPayment>{}, "nada a receber"},
      {"one cash payment without amounts takes the total",
       std::vector<OrderPayment>{paymentOf("money")}, "receber R$\u00a045,00 em dinheiro"},
      {"two such payments show zero each",
       std::vector<OrderPayment>{paymentOf("money"), paymentOf("money")},
       "receber R$\u00a00,00 em dinheiro + receber R$\u00a00,00 em dinheiro"},
      {"cards and vouchers go on the machine, requested before paid",
       std::vector<OrderPayment>{paymentOf("debit_card", 2000, 2500),
                                 paymentOf("meal_voucher", std::nullopt, 500)},
       "maquininha R$\u00a020,00 + maquininha R$\u00a05,00"},
      {"online: waiting unless paid or unknown", std::vector<OrderPayment>{pixPending, pixPaid},
       "Pix aguardando R$\u00a012,00 + pago online"},
      {"anything else by its name", std::vector<OrderPayment>{voucher},
       "Vale da casa R$\u00a09,90"},
  };
  for (const auto& c : cases) {
    OrderModel order;
    // The total reaches a label only when a single cash payment has no amounts: 4500 gives 45,00.
    // With two such payments it is not split, and each shows 0,00.
    order.totalPriceCents = 4500;
    order.payments = c.payments;
    EXPECT_EQ(courierCollectLabel(order), c.expected) << c.name;
  }
}

TEST(CourierStopTextsTest, OneLinePerStop) {
  // The zone is three hours behind UTC on the dates used here, so 14:32Z reads 11:32. locate_zone
  // throws if the time zone database lacks the name.
  const date::time_zone* saoPaulo = date::locate_zone("America/Sao_Paulo");
  OrderModel order;
  order.control = "42";
  order.totalPriceCents = 3000;
  // Stands in when the stop has no time of its own: 15:07Z gives 12:07. A stop with resolvedAt
  // shows that instead, as the 11:32 case proves with this same order.
  order.deliveredAt = at("2024-05-01T15:07:00Z");
  // With neither control nor delivery time, the label falls back to "#?" and "--:--".
  OrderModel noControl;

  CourierRouteStop delivered = stopOf("o-1", CourierStopStatus::delivered);
  delivered.resolvedAt = at("2024-05-01T14:32:00Z");
  // Paired below with a null order, so the label loses its number and the collect text but keeps
  // the time and the distance warning.
  CourierRouteStop far = delivered;
  far.farFromAddress = true;
  const CourierRouteStop deliveredUntimed = stopOf("o-1", CourierStopStatus::delivered);
  CourierRouteStop noAnswer = stopOf("o-1", CourierStopStatus::failed);
  noAnswer.failureReason = StopFailureReason::noAnswer;
  // A note of blanks counts as no note, so the text comes from the reason: "Outro".
  CourierRouteStop blankNote = stopOf("o-1", CourierStopStatus::failed);
  blankNote.failureReason = StopFailureReason::other;
  blankNote.failureNote = "  ";
  // No reason is set here; the trimmed note alone supplies the text.
  CourierRouteStop note = stopOf("o-1", CourierStopStatus::failed);
  note.failureNote = "  portão fechado ";
  CourierRouteStop refused = noAnswer;
  refused.failureReason = StopFailureReason::refused;
  CourierRouteStop notFound = noAnswer;
  notFound.failureReason = StopFailureReason::addressNotFound;

  const struct {
    CourierRouteStop stop;
    const OrderModel* order;
    const char* expected;
  } cases[] = {
      {stopOf("o-1", CourierStopStatus::pending), &order, "#42 a caminho"},
      {delivered, &order, "#42 Entregue às 11:32 (nada a receber)"},
      {far, nullptr, "#? Entregue às 11:32 · longe do endereço"},
      {deliveredUntimed, &order, "#42 Entregue às 12:07 (nada a receber)"},
      {deliveredUntimed, &noControl, "#? Entregue às --:-- (nada a receber)"},
      {noAnswer, &order, "#42 Não entregue: Cliente não atende"},
      {notFound, &order, "#42 Não entregue: Endereço não encontrado"},
      {refused, &order, "#42 Não entregue: Cliente recusou"},
      {blankNote, &order, "#42 Não entregue: Outro"},
      {note, &order, "#42 Não entregue: portão fechado"},
      {stopOf("o-1", CourierStopStatus::canceled), &order, "#42 cancelado"},
      {stopOf("o-1", CourierStopStatus::unknown), &order, "#42"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(courierStopLabel(c.stop, c.order, saoPaulo), c.expected);
  }
}

// The first coordinate is the latitude. A whole number still gets a decimal part (-23 becomes
// -23.0), and 0.1 + 0.2 needs all 17 digits to read back as the same double.
TEST(CourierMapLinkTest, CoordinatesInTheirShortestDecimalForm) {
  EXPECT_EQ(courierPositionUri(-23.5505, -46.6333),
            "https://www.google.com/maps/search/?api=1&query=-23.5505,-46.6333");
  EXPECT_EQ(courierPositionUri(-23, 0.1 + 0.2),
            "https://www.google.com/maps/search/?api=1&query=-23.0,0.30000000000000004");
}

}  // namespace
}  // namespace courier_route_texts_test
}  // namespace pdv
