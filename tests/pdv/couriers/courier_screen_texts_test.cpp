// The courier screens' rules: the shift strip's order, summary, labels and
// chip layout; route assembly's skipped lines and hint; the dispatch sheet's
// distance, planned order, notes and errors; the route card's overdue
// orders, change errors and removal question; the add-orders candidates and
// labels; and the shift conference's texts.
#include "pdv/couriers/courier_screen_texts.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "pdv/couriers/courier_app_exception.h"

namespace pdv {
namespace courier_screen_texts_test {
namespace {

using namespace std::chrono_literals;

// Times are written in UTC; the conference texts at the end convert them to São Paulo time.
UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

// The counts stay empty unless given, which lets the label tests tell a shift without counts from
// one with them.
CourierShiftView shiftOf(const std::string& name, CourierShiftState state,
                         std::optional<std::int64_t> delivered = std::nullopt,
                         std::optional<std::int64_t> total = std::nullopt) {
  CourierShiftView shift;
  shift.shiftId = "s-" + name;
  shift.courierId = "c-" + name;
  shift.courierName = name;
  shift.state = state;
  shift.delivered = delivered;
  shift.total = total;
  return shift;
}

// The type defaults to "delivery", which is separate from the status of the same name: an order
// can be of type delivery and still be "ready".
std::shared_ptr<OrderModel> orderOf(const std::string& id, const std::string& control,
                                    const std::string& status = "ready",
                                    const std::string& type = "delivery") {
  auto order = std::make_shared<OrderModel>();
  order->id = id;
  order->control = control;
  order->statusCurrent = status;
  order->type = type;
  return order;
}

CourierRouteStop stopOf(const std::string& id, const std::string& orderId, CourierStopStatus status,
                        std::int64_t position) {
  CourierRouteStop stop;
  stop.id = id;
  stop.orderId = orderId;
  stop.status = status;
  stop.position = position;
  return stop;
}

// The latitude is optional because a stop without one counts as having no location, whatever its
// precision says.
PlannedStop plannedOf(const std::string& orderId, std::int64_t position,
                      std::optional<double> lat = std::nullopt,
                      StopPrecision precision = StopPrecision::none) {
  PlannedStop stop;
  stop.orderId = orderId;
  stop.position = position;
  stop.lat = lat;
  stop.precision = precision;
  return stop;
}

// The type picks the wording; kind refines a card machine entry and name replaces the wording of a
// voucher.
ShiftCollect collectOf(const std::string& type, std::int64_t cents,
                       std::optional<std::string> kind = std::nullopt,
                       std::optional<std::string> name = std::nullopt) {
  ShiftCollect collect;
  collect.type = type;
  collect.cents = cents;
  collect.kind = std::move(kind);
  collect.name = std::move(name);
  return collect;
}

// The strip sorts by state first (at the store, on a route, busy elsewhere, unknown) and by name
// within a state. Case is ignored: by plain bytes "Carla" would come before "ana".
TEST(CourierStripTexts, SortSummaryLabelsAndChipLayout) {
  const std::vector<CourierShiftView> sorted = sortCourierShifts({
      shiftOf("zé", CourierShiftState::unknown),
      shiftOf("bruno", CourierShiftState::onRoute, 1, 2),
      shiftOf("Carla", CourierShiftState::atStore),
      shiftOf("ana", CourierShiftState::atStore),
      shiftOf("Davi", CourierShiftState::busyElsewhere),
  });
  std::vector<std::string> names;
  for (const CourierShiftView& shift : sorted) {
    names.push_back(shift.courierName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ana", "Carla", "bruno", "Davi", "zé"}));
  // The unknown shift counts towards the 5 but has no part of its own, so the parts add up to 4.
  // States with no shift are left out.
  EXPECT_EQ(courierShiftSummary(sorted), "5 de turno · 2 na loja · 1 em rota · 1 ocupado");
  EXPECT_EQ(courierShiftSummary({shiftOf("a", CourierShiftState::busyElsewhere),
                                 shiftOf("b", CourierShiftState::busyElsewhere)}),
            "2 de turno · 2 ocupados");
  EXPECT_EQ(courierShiftSummary({shiftOf("a", CourierShiftState::unknown)}), "1 de turno");

  // One of these three stops is delivered. The label counts from the route when it has one, so 1
  // of 3 wins over the shift's own 5 of 9; without a route the shift's counts are used, and
  // missing ones read as 0.
  CourierRoute route;
  route.stops = {stopOf("1", "o1", CourierStopStatus::delivered, 1),
                 stopOf("2", "o2", CourierStopStatus::pending, 2),
                 stopOf("3", "o3", CourierStopStatus::failed, 3)};
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::onRoute, 5, 9), &route),
            "Ana (em rota, 1 de 3 entregues)");
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::onRoute, 2, 4), nullptr),
            "Ana (em rota, 2 de 4 entregues)");
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::onRoute), nullptr),
            "Ana (em rota, 0 de 0 entregues)");
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::atStore), nullptr),
            "Ana (na loja)");
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::busyElsewhere), nullptr),
            "Ana (ocupado em outra entrega)");
  EXPECT_EQ(courierShiftLabel(shiftOf("Ana", CourierShiftState::unknown), nullptr),
            "Ana (indisponível)");

  // The two numbers add up to the chip count, so none is lost: 5 + 4 = 9 and 1 + 2 = 3. At 900 six
  // chips fit when they are all there are, but nine leave only five in the first number.
  EXPECT_EQ(courierChipLayout(9, 900), (CourierChipLayout{5, 4}));
  EXPECT_EQ(courierChipLayout(6, 900), (CourierChipLayout{6, 0}));
  EXPECT_EQ(courierChipLayout(3, 600), (CourierChipLayout{1, 2})) << "one per row at the least";

  // The ended shifts are counted in the singular or plural, and the part disappears at zero, as
  // the last case shows.
  EXPECT_EQ(courierStripLine({}, nullptr, 1), "Ninguém de turno · 1 encerrado hoje");
  EXPECT_EQ(courierStripLine({}, nullptr, 2), "Ninguém de turno · 2 encerrados hoje");
  EXPECT_EQ(courierStripLine({shiftOf("Ana", CourierShiftState::onRoute)}, &route, 0),
            "Ana (em rota, 1 de 3 entregues)");
}

TEST(CourierStripTexts, SuggestionHint) {
  // The name is trimmed and its inner double space reduced to one. The delay is in seconds and
  // rounds to the nearest minute: 90 gives 2, and so does 149. Anything under 60 reads "sai
  // agora", even 59, which would round to 1.
  EXPECT_EQ(routeHintText("  Ana  Maria ", {"12", "13"}, 90),
            "Sugestão: Ana leva #12, #13 (sai em ~2 min)");
  EXPECT_EQ(routeHintText("Bruno", {"7"}, 59), "Sugestão: Bruno leva #7 (sai agora)");
  EXPECT_EQ(routeHintText("Bruno", {"7"}, 60), "Sugestão: Bruno leva #7 (sai em ~1 min)");
  EXPECT_EQ(routeHintText("Bruno", {"7"}, 149), "Sugestão: Bruno leva #7 (sai em ~2 min)");
}

TEST(RouteAssemblyTexts, SkippedLinesFollowTheReasonOrderAndLocalOrders) {
  // Only these three orders are known locally. The text needs their control numbers, so a skipped
  // id outside this map cannot be shown.
  const CourierOrdersById orders{
      {"a", orderOf("a", "10")}, {"b", orderOf("b", "11")}, {"c", orderOf("c", "12")}};
  // The lines follow a fixed order of reasons, not this list: no_location comes first although c
  // is listed before it. Orders sharing a reason share a line, and "mystery", a reason without a
  // text, adds nothing for b.
  const std::vector<SkippedOrder> skipped{{"c", "not_ready_soon"},
                                          {"a", "no_location"},
                                          {"x", "stale"},
                                          {"b", "no_location"},
                                          {"b", "mystery"}};
  EXPECT_EQ(skippedText(skipped, orders), "#10, #11 sem localização\n#12 ainda em preparo");
  EXPECT_EQ(skippedText({{"x", "stale"}}, orders), std::nullopt)
      << "an order not known here gives no line";
  EXPECT_EQ(skippedText({{"a", "no_courier"}}, orders),
            "#10 sem motoboy livre agora (até 3 por saída)");
}

TEST(DispatchSheetTexts, DistancePlannedOrderNotesAndErrors) {
  // Sets just the three fields the text depends on, so each case below reads as metres, seconds
  // and source.
  const auto km = [](std::int64_t metres, std::int64_t seconds, const std::string& source) {
    RoutePlan plan;
    plan.plannedM = metres;
    plan.plannedS = seconds;
    plan.source = source;
    return routeKmText(plan);
  };
  // Distance rounds to the nearest tenth and time rounds up: 2350 m gives 2,4 km and 610 s, a
  // little over ten minutes, gives 11. The pairs 49/50 m and 60/61 s sit on either side of those
  // limits. An empty source reads as by street.
  EXPECT_EQ(km(2350, 610, "osrm"), "2,4 km pela rua · ~11 min");
  EXPECT_EQ(km(49, 60, "straight"), "0,0 km em linha reta · ~1 min");
  EXPECT_EQ(km(50, 61, "straight"), "0,1 km em linha reta · ~2 min");
  EXPECT_EQ(km(12000, 0, ""), "12,0 km pela rua · ~0 min");

  RoutePlan plan;
  // The stops are deliberately out of order: position decides, giving c, a, b. The orders the plan
  // does not mention, d and e, follow in the sequence they were passed.
  plan.stops = {plannedOf("b", 2), plannedOf("c", 0), plannedOf("a", 1)};
  EXPECT_EQ(plannedStopOrder(plan, {"a", "d", "b", "c", "e"}),
            (std::vector<std::string>{"c", "a", "b", "d", "e"}));

  PlannedStop stop{"a", 1, -23.5, StopPrecision::pin};
  EXPECT_EQ(plannedStopNote(&stop), std::nullopt);
  stop.precision = StopPrecision::street;
  EXPECT_EQ(plannedStopNote(&stop), "ponto aproximado");
  stop.precision = StopPrecision::near;
  EXPECT_EQ(plannedStopNote(&stop), "ponto aproximado");
  stop.precision = StopPrecision::none;
  EXPECT_EQ(plannedStopNote(&stop), "sem localização");
  // A missing latitude outweighs a precise pin. A null stop, by contrast, gives no note at all.
  stop = plannedOf("a", 1, std::nullopt, StopPrecision::pin);
  EXPECT_EQ(plannedStopNote(&stop), "sem localização");
  EXPECT_EQ(plannedStopNote(nullptr), std::nullopt);

  const std::string retry = "Não foi possível despachar. Tente de novo.";
  // A message sent with the error is shown as it is, unless the code has its own text:
  // store_location_missing ignores its "x". An empty message, an offline error and a null pointer
  // all end in the retry text.
  const CourierAppException conflict(409, "route_busy", "O motoboy já está em rota");
  const CourierAppException location(422, "store_location_missing", "x");
  const CourierAppException empty(500, std::nullopt, "");
  EXPECT_EQ(dispatchErrorText(&conflict), "O motoboy já está em rota");
  EXPECT_EQ(dispatchErrorText(&location),
            "Cadastre o endereço da loja com o pino no painel para montar rotas.");
  EXPECT_EQ(dispatchErrorText(&empty), retry);
  const CourierAppException offline = CourierAppException::offline();
  EXPECT_EQ(dispatchErrorText(&offline), retry);
  EXPECT_EQ(dispatchErrorText(nullptr), retry);

  auto known = orderOf("o1", "12");
  // The customer is optional and must be given a value before its name is written through the
  // arrow.
  known->customer = OrderCustomer{};
  known->customer->name = "Ana";
  EXPECT_EQ(dispatchStopTitle("o1", known.get()), "#12 · Ana");
  // Without the order the title shows the order's id, unlike the removal question, which shows
  // "#?".
  EXPECT_EQ(dispatchStopTitle("o9", nullptr), "#o9");
}

TEST(RouteCardRules, OverdueIsStrictlyAfterThirtyMinutes) {
  // The current time is passed in, so the thirty-minute limit can be tested to the second.
  const UtcTime now = at("2024-03-01T18:00:00Z");
  CourierRoute route;
  // Positions differ from the list order (o2 is at 1, o1 at 2), which lets the test tell sorting
  // by position from keeping the list as it is.
  route.stops = {stopOf("s1", "o1", CourierStopStatus::delivered, 2),
                 stopOf("s2", "o2", CourierStopStatus::delivered, 1),
                 stopOf("s3", "o3", CourierStopStatus::delivered, 3),
                 stopOf("s4", "o4", CourierStopStatus::pending, 4),
                 stopOf("s5", "o5", CourierStopStatus::delivered, 5)};
  route.stops[0].resolvedAt = now - 30min;       // exactly 30 minutes: not yet
  route.stops[1].resolvedAt = now - 30min - 1s;  // one second more: overdue
  route.stops[2].resolvedAt = now - 2h;          // its order was finished already
  CourierOrdersById orders{{"o1", orderOf("o1", "1", "delivery")},
                           {"o2", orderOf("o2", "2", "delivery")},
                           {"o3", orderOf("o3", "3", "finished")},
                           {"o4", orderOf("o4", "4", "delivery")},
                           {"o5", orderOf("o5", "5", "delivery")}};
  // Keeps orders whose stop is delivered while the order itself is still on delivery. That drops
  // o3, already finished, and o4, whose stop is pending; o5 stays although it has no time.
  const auto toFinish = routeOrdersToFinish(route, orders);
  std::vector<std::string> ids;
  for (const auto& order : toFinish) {
    ids.push_back(order->id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"o2", "o1", "o5"})) << "by stop position";
  EXPECT_EQ(routeOverdueIds(toFinish, route, now), std::vector<std::string>{"o2"})
      << "o5 has no delivery time";
  // The order's own delivery time wins over the stop's.
  orders["o1"]->deliveredAt = now - 45min;
  // The map holds shared pointers, so the new time is seen without rebuilding it. o1 was exactly
  // at the limit by its stop's time and is now 45 minutes old, hence overdue.
  EXPECT_EQ(routeOverdueIds(routeOrdersToFinish(route, orders), route, now),
            (std::vector<std::string>{"o2", "o1"}));
}

TEST(RouteCardRules, ChangeErrorsAndTheRemovalQuestion) {
  // Codes with a text of their own get it; other codes, and no code, share the general message.
  EXPECT_EQ(routeEditErrorText("too_many_stops"), "A rota já tem o máximo de paradas.");
  EXPECT_EQ(routeEditErrorText("route_departed"),
            "O motoboy já saiu. Monte outra rota para esse pedido.");
  EXPECT_EQ(routeEditErrorText("network"), "Não foi possível alterar a rota.");
  EXPECT_EQ(routeEditErrorText(std::nullopt), "Não foi possível alterar a rota.");

  const auto order = orderOf("o1", "41");
  CourierRoute route;
  // The ending of the question depends on what the removal leaves behind. Here s1 is the only
  // pending stop but a delivered one remains, so the route is closed rather than canceled.
  route.stops = {stopOf("s1", "o1", CourierStopStatus::pending, 1),
                 stopOf("s2", "o2", CourierStopStatus::delivered, 2)};
  EXPECT_EQ(routeRemoveStopMessage(route, "s1", order.get()),
            "Remover o #41 da rota? Ele volta para Prontos.\n\nÉ o último pedido pendente: a "
            "rota será encerrada.");
  // With a second pending stop the route goes on, so the question has no warning. The null order
  // changes only the number, to "#?".
  route.stops[1].status = CourierStopStatus::pending;
  EXPECT_EQ(routeRemoveStopMessage(route, "s1", nullptr),
            "Remover o #? da rota? Ele volta para Prontos.");
  // Now s1 is the route's only stop, so removing it cancels the route.
  route.stops.pop_back();
  EXPECT_EQ(routeRemoveStopMessage(route, "s1", order.get()),
            "Remover o #41 da rota? Ele volta para Prontos.\n\nÉ o último pedido da rota: a rota "
            "será cancelada e o motoboy avisado.");
}

TEST(AddRouteOrdersRules, CandidatesOldestFirstAndTheirLabels) {
  // An order need not be ready to be offered: pending and processing ones qualify too.
  auto older = orderOf("old", "1", "pending");
  older->createdAt = at("2024-03-01T10:00:00Z");
  auto newer = orderOf("new", "2", "processing");
  newer->createdAt = at("2024-03-01T11:00:00Z");
  auto taken = orderOf("taken", "3", "ready");
  auto out = orderOf("out", "4", "delivery");
  auto balcony = orderOf("balcony", "5", "ready", "balcony");
  // Three orders fall out, each for a different reason: "taken" is in the set of excluded ids,
  // "out" is already on delivery and "balcony" has another type. The newer order is passed first,
  // so the result shows the sort by creation time.
  const auto candidates = routeAddCandidates({newer, taken, out, balcony, older}, {"taken"});
  // Stops the test on a wrong size, since the next lines index into the list.
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0]->id, "old");
  EXPECT_EQ(candidates[1]->id, "new");

  EXPECT_EQ(addRouteOrderLabel(*older), "#1");
  older->customer = OrderCustomer{};
  older->customer->name = "   ";
  EXPECT_EQ(addRouteOrderLabel(*older), "#1") << "a blank name is left out";
  older->customer->name = " Ana Souza ";
  OrderShippingAddress address;
  address.neighborhood = "Centro";
  older->shippingAddress = address;
  EXPECT_EQ(addRouteOrderLabel(*older), "#1 · Ana Souza · Centro");
}

TEST(ConferenceTexts, LinesLabelsDurationsAndDistance) {
  const date::time_zone* zone = date::locate_zone("America/Sao_Paulo");
  ShiftSummaryItem item;
  item.orderNumber = "31";
  item.status = "delivered";
  item.resolvedAt = at("2024-03-01T15:07:00Z");
  item.neighborhood = "Centro";
  // The two cash entries merge into one "dinheiro" in the label, but both count in the line's
  // amount: 1000 + 500 + 2590 = 4090 cents, shown as 40,90.
  item.collect = {collectOf("cash", 1000), collectOf("cash", 500),
                  collectOf("card_machine", 2590, "debit_card")};
  EXPECT_EQ(conferenceCollectLabel(item), "dinheiro + maquininha Débito");
  // The literal is split after \xA0 because a hex escape takes in every hex digit that follows;
  // joined, the 4 and 0 of the amount would become part of the escape.
  EXPECT_EQ(conferenceItemLine(item, zone),
            "#31 12:07 Centro · dinheiro + maquininha Débito R$\xC2\xA0"
            "40,90");

  // Without a number the line starts with "Pedido", and the missing time and neighborhood leave no
  // gap. The failed status is added at the end.
  ShiftSummaryItem bare;
  bare.status = "failed";
  EXPECT_EQ(conferenceCollectLabel(bare), "nada a receber");
  EXPECT_EQ(conferenceItemLine(bare, zone),
            "Pedido · nada a receber R$\xC2\xA0"
            "0,00 (não entregue)");
  bare.status = "canceled";
  // Covers the remaining wordings: a voucher by its name, an unknown type as "outro", and a card
  // machine without a kind. The kind "pix" appears as written, whereas debit_card above became
  // "Débito".
  bare.collect = {collectOf("voucher", 100, std::nullopt, "Vale"),
                  collectOf("x", 1),
                  collectOf("paid_online", 5),
                  collectOf("awaiting_online", 5),
                  collectOf("card_machine", 5),
                  collectOf("card_machine", 5, "pix")};
  EXPECT_EQ(conferenceCollectLabel(bare),
            "Vale + outro + pago online + aguardando online + maquininha + maquininha pix");

  // Minutes are cut, not rounded, so 3599 s stays at 59 min. From one hour on they take two
  // digits: 3725 s is 1 h, 2 min and 5 s, shown as "1 h 02".
  const std::pair<std::int64_t, const char*> durations[] = {
      {59, "0 min"}, {3599, "59 min"}, {3600, "1 h 00"}, {3725, "1 h 02"}, {7199, "1 h 59"}};
  for (const auto& [seconds, text] : durations) {
    EXPECT_EQ(conferenceDuration(seconds), text) << seconds;
  }
  // Metres become kilometres with one decimal, and a half goes up: 12345 gives 12,3 and 12350
  // gives 12,4.
  EXPECT_EQ(conferenceKm(12345), "12,3");
  EXPECT_EQ(conferenceKm(0), "0,0");
  EXPECT_EQ(conferenceKm(12350), "12,4");

  // A shift with no end time counts as ended once 16 hours have passed, the exact hour included.
  // The start is 23:00 in São Paulo, so the 15 h 59 case also shows that passing local midnight
  // does not end it. A recorded end settles it sooner.
  const UtcTime start = at("2024-03-01T02:00:00Z");
  EXPECT_TRUE(conferenceShiftEnded(start, std::nullopt, start + 16h));
  EXPECT_FALSE(conferenceShiftEnded(start, std::nullopt, start + 15h + 59min));
  EXPECT_TRUE(conferenceShiftEnded(start, start + 1h, start + 2h));

  ShiftSummary summary;
  summary.startedAt = at("2024-03-01T13:00:00Z");
  summary.delivered = 4;
  summary.failed = 1;
  EXPECT_EQ(conferenceCountsText(summary), "Entregas: 4 · Não entregues: 1");
  // A zero count is left out, so the canceled part takes the place of the failed one.
  summary.failed = 0;
  summary.canceled = 2;
  EXPECT_EQ(conferenceCountsText(summary), "Entregas: 4 · Cancelados: 2");
  EXPECT_EQ(conferencePayoutText(summary), "Pagamento do motoboy: a loja ainda não definiu");
  // The amount moves through three texts: not defined while empty, estimated once set, and final
  // when the shift is settled.
  summary.payoutCents = 4500;
  EXPECT_EQ(conferencePayoutText(summary),
            "A pagar ao motoboy (estimado): R$\xC2\xA0"
            "45,00");
  summary.settled = true;
  EXPECT_EQ(conferencePayoutText(summary),
            "A pagar ao motoboy: R$\xC2\xA0"
            "45,00");
  EXPECT_EQ(conferenceHeaderText("Ana", summary, zone), "Ana · de turno desde 10:00");
  // An end time replaces the start in the header: 21:30Z is shown as 18:30 local time.
  summary.endedAt = at("2024-03-01T21:30:00Z");
  EXPECT_EQ(conferenceHeaderText("Ana", summary, zone), "Ana · encerrado às 18:30");
}

}  // namespace
}  // namespace courier_screen_texts_test
}  // namespace pdv
