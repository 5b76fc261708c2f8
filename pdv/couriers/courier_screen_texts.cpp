/*
 * Composes the Portuguese texts of the courier screens and sorts or filters the lists behind them,
 * from the shift strip through dispatch and the route card to the shift conference. The functions
 * work from their arguments and keep no state between calls, so the current time, the time zone
 * and the known orders are passed in. Small helpers for joining, trimming and rounding are shared
 * across the sections, which keeps separators and figures alike.
 */
#include "pdv/couriers/courier_screen_texts.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <set>

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "pdv/couriers/courier_app_exception.h"
#include "pdv/display/date_time_display.h"

namespace pdv {

namespace {

// A lower rank stands further forward in the strip. States not named here share the last rank.
int courierShiftRank(CourierShiftState state) {
  switch (state) {
    case CourierShiftState::atStore:
      return 0;
    case CourierShiftState::onRoute:
      return 1;
    case CourierShiftState::busyElsewhere:
      return 2;
    default:
      return 3;
  }
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    // std::tolower is undefined for negative values, which bytes of accented letters can be where
    // char is signed; hence the cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string joinTexts(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& part : parts) {
    // Tests the output rather than the index, so empty parts at the front leave no leading
    // separator.
    if (!out.empty()) {
      out += separator;
    }
    out += part;
  }
  return out;
}

std::string trimmedText(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\n\r\f\v");
  // Blank text has to leave here: substr throws when it starts at npos.
  if (begin == std::string::npos) {
    return {};
  }
  return text.substr(begin, text.find_last_not_of(" \t\n\r\f\v") - begin + 1);
}

// Integer division rounded half away from zero.
std::int64_t roundedDivision(std::int64_t value, std::int64_t by) {
  // Adding half the divisor before dividing rounds the magnitude, and the sign is put back
  // afterwards: 250 by 100 is (250 + 50) / 100 = 3, and -250 gives -3. The divisor must be
  // positive.
  const std::int64_t magnitude = (std::llabs(value) + by / 2) / by;
  return value < 0 ? -magnitude : magnitude;
}

// Null covers both an unknown id and an entry that holds no order, so callers need one check.
const OrderModel* orderIn(const CourierOrdersById& orders, const std::string& id) {
  const auto found = orders.find(id);
  return found == orders.end() || !found->second ? nullptr : found->second.get();
}

// Sorts a copy and leaves the route as it is. Stops that share a position keep their order in the
// route.
std::vector<CourierRouteStop> stopsByPosition(const CourierRoute& route) {
  std::vector<CourierRouteStop> stops = route.stops;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.position < b.position; });
  return stops;
}

}  // namespace

// ---- Shift strip ----

std::vector<CourierShiftView> sortCourierShifts(std::vector<CourierShiftView> shifts) {
  // The state decides first and the name, ignoring ASCII case, only within a state. Being stable,
  // the sort keeps couriers with equal names from swapping places.
  std::stable_sort(shifts.begin(), shifts.end(),
                   [](const CourierShiftView& a, const CourierShiftView& b) {
                     const int ra = courierShiftRank(a.state);
                     const int rb = courierShiftRank(b.state);
                     if (ra != rb) {
                       return ra < rb;
                     }
                     return lowerAscii(a.courierName) < lowerAscii(b.courierName);
                   });
  return shifts;
}

// The first figure counts all shifts, including those in states without a part of their own, so
// the other parts can add up to less. Four shifts with two at the store, one on a route and one in
// another state give "4 de turno · 2 na loja · 1 em rota".
std::string courierShiftSummary(const std::vector<CourierShiftView>& shifts) {
  std::size_t atStore = 0;
  std::size_t onRoute = 0;
  std::size_t busy = 0;
  for (const CourierShiftView& shift : shifts) {
    atStore += shift.state == CourierShiftState::atStore ? 1 : 0;
    onRoute += shift.state == CourierShiftState::onRoute ? 1 : 0;
    busy += shift.state == CourierShiftState::busyElsewhere ? 1 : 0;
  }
  std::vector<std::string> parts{std::to_string(shifts.size()) + " de turno"};
  if (atStore > 0) {
    parts.push_back(std::to_string(atStore) + " na loja");
  }
  if (onRoute > 0) {
    parts.push_back(std::to_string(onRoute) + " em rota");
  }
  if (busy > 0) {
    parts.push_back(std::to_string(busy) + (busy == 1 ? " ocupado" : " ocupados"));
  }
  return joinTexts(parts, " · ");
}

// A given route takes precedence over the shift's own counter, which serves only when there is no
// route; with neither the answer is 0. courierShiftTotal follows the same rule, so "x de y" draws
// both numbers from the route when there is one.
std::int64_t courierShiftDelivered(const CourierShiftView& shift, const CourierRoute* route) {
  if (route != nullptr) {
    return static_cast<std::int64_t>(route->deliveredCount());
  }
  return shift.delivered.value_or(0);
}

std::int64_t courierShiftTotal(const CourierShiftView& shift, const CourierRoute* route) {
  if (route != nullptr) {
    return static_cast<std::int64_t>(route->stops.size());
  }
  return shift.total.value_or(0);
}

std::string courierShiftLabel(const CourierShiftView& shift, const CourierRoute* route) {
  switch (shift.state) {
    case CourierShiftState::atStore:
      return shift.courierName + " (na loja)";
    case CourierShiftState::onRoute:
      return shift.courierName + " (em rota, " +
             std::to_string(courierShiftDelivered(shift, route)) + " de " +
             std::to_string(courierShiftTotal(shift, route)) + " entregues)";
    case CourierShiftState::busyElsewhere:
      return shift.courierName + " (ocupado em outra entrega)";
    default:
      return shift.courierName + " (indisponível)";
  }
}

// Capacity is two rows, with 360 of the width set aside and 150 for each chip. A width of 960
// gives (960 - 360) / 150 = 4 per row and 8 in all. The minimum of one per row keeps capacity at 2
// or more, so capacity - 1 cannot reach zero.
CourierChipLayout courierChipLayout(std::size_t shifts, int width) {
  const std::size_t perRow =
      static_cast<std::size_t>(std::max(1, width > 360 ? (width - 360) / 150 : 0));
  const std::size_t capacity = 2 * perRow;
  if (shifts > capacity) {
    // One place is given up for the remainder: 10 shifts at capacity 8 give 7 and 3. The two
    // numbers add up to the number of shifts.
    return {capacity - 1, shifts - (capacity - 1)};
  }
  return {shifts, 0};
}

std::string courierStripLine(const std::vector<CourierShiftView>& sortedOpen,
                             const CourierRoute* onlyRoute, std::size_t recentCount) {
  if (sortedOpen.empty()) {
    return "Ninguém de turno · " + std::to_string(recentCount) +
           (recentCount == 1 ? " encerrado" : " encerrados") + " hoje";
  }
  // The route matters only in this case, and must be the one of this single courier.
  if (sortedOpen.size() == 1) {
    return courierShiftLabel(sortedOpen.front(), onlyRoute);
  }
  return courierShiftSummary(sortedOpen);
}

std::string courierRecentShiftLabel(const CourierShiftView& shift, const date::time_zone* zone) {
  if (!shift.endedAt) {
    return shift.courierName;
  }
  return shift.courierName + " · encerrado às " + conferenceTime(*shift.endedAt, zone);
}

std::string routeHintText(const std::string& courierName, const std::vector<std::string>& controls,
                          std::int64_t leavesInS) {
  const std::string name = trimmedText(courierName);
  // For a name of one word find_first_of gives npos, and substr then takes the whole name.
  const std::string firstWord = name.substr(0, name.find_first_of(" \t\n\r\f\v"));
  std::vector<std::string> numbers;
  for (const std::string& control : controls) {
    numbers.push_back("#" + control);
  }
  const std::string departure =
      leavesInS > 59 ? "sai em ~" + std::to_string(roundedDivision(leavesInS, 60)) + " min"
                     : std::string("sai agora");
  return "Sugestão: " + firstWord + " leva " + joinTexts(numbers, ", ") + " (" + departure + ")";
}

// ---- Route assembly and dispatch ----

std::optional<std::string> skippedText(const std::vector<SkippedOrder>& skipped,
                                       const CourierOrdersById& ordersById) {
  static const std::pair<const char*, const char*> kReasons[] = {
      {"no_location", " sem localização"},
      {"stale", " pronto há mais de 3 h: confira e, se ainda for sair, selecione no quadro"},
      {"not_ready_soon", " ainda em preparo"},
      {"no_courier", " sem motoboy livre agora (até 3 por saída)"},
  };
  std::vector<std::string> lines;
  // The outer loop runs over the reasons, so the lines follow the table and not the order of the
  // skipped list. Orders with a reason outside the table, or not found in ordersById, add nothing;
  // if no line results, the answer is nullopt rather than empty text.
  for (const auto& [reason, text] : kReasons) {
    std::vector<std::string> numbers;
    for (const SkippedOrder& order : skipped) {
      if (order.reason != reason) {
        continue;
      }
      if (const OrderModel* known = orderIn(ordersById, order.orderId)) {
        numbers.push_back("#" + known->control);
      }
    }
    if (!numbers.empty()) {
      lines.push_back(joinTexts(numbers, ", ") + text);
    }
  }
  if (lines.empty()) {
    return std::nullopt;
  }
  return joinTexts(lines, "\n");
}

std::string routeKmText(const RoutePlan& plan) {
  // Hundreds of metres are the tenths of a kilometre to print: 1250 m becomes 13 and shows as "1,3
  // km".
  const std::int64_t hectometres = roundedDivision(plan.plannedM, 100);
  // Minutes round up, so 61 s counts as 2. The second branch keeps rounding up for negative
  // values, where -90 s gives -1, and yields 0 for 0.
  const std::int64_t minutes =
      plan.plannedS > 0 ? (plan.plannedS + 59) / 60 : -((-plan.plannedS) / 60);
  // The sign is written separately because whole kilometres can be zero: -3 hectometres divided by
  // 10 is 0 and would lose its minus.
  const std::string sign = hectometres < 0 ? "-" : "";
  return sign + std::to_string(std::llabs(hectometres) / 10) + "," +
         std::to_string(std::llabs(hectometres) % 10) + " km " +
         (plan.source == "straight" ? "em linha reta" : "pela rua") + " · ~" +
         std::to_string(minutes) + " min";
}

// Planned stops come first by position, then the given ids the plan does not hold, in their given
// order, so no given order drops out. A plan of B, A with A, B, C given yields B, A, C.
std::vector<std::string> plannedStopOrder(const RoutePlan& plan,
                                          const std::vector<std::string>& givenIds) {
  std::vector<PlannedStop> stops = plan.stops;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.position < b.position; });
  std::vector<std::string> order;
  std::set<std::string> planned;
  for (const PlannedStop& stop : stops) {
    order.push_back(stop.orderId);
    planned.insert(stop.orderId);
  }
  for (const std::string& id : givenIds) {
    if (!planned.contains(id)) {
      order.push_back(id);
    }
  }
  return order;
}

// No note is given both for a stop that is not in the plan and for one with a pin or exact point.
// The missing latitude is tested before the precision, so such a stop reads as having no location
// whatever precision it carries.
std::optional<std::string> plannedStopNote(const PlannedStop* stop) {
  if (stop == nullptr) {
    return std::nullopt;
  }
  if (!stop->lat || stop->precision == StopPrecision::none) {
    return "sem localização";
  }
  if (stop->precision != StopPrecision::pin && stop->precision != StopPrecision::exact) {
    return "ponto aproximado";
  }
  return std::nullopt;
}

// The store location code is tested first, so its own instruction wins over the error's message.
// That message is shown only with a nonzero status; a null error, a zero status or an empty
// message falls back to the retry text.
std::string dispatchErrorText(const CourierAppException* error) {
  static const std::string kRetry = "Não foi possível despachar. Tente de novo.";
  if (error == nullptr) {
    return kRetry;
  }
  if (error->code() == "store_location_missing") {
    return "Cadastre o endereço da loja com o pino no painel para montar rotas.";
  }
  if (error->status() != 0 && !error->message().empty()) {
    return error->message();
  }
  return kRetry;
}

// An order that is not known is still shown, by its id in place of its control number.
std::string dispatchStopTitle(const std::string& orderId, const OrderModel* order) {
  if (order == nullptr) {
    return "#" + orderId;
  }
  return "#" + order->control + " · " + (order->customer ? order->customer->name : std::string());
}

// ---- Route card ----

std::vector<std::shared_ptr<OrderModel>> routeOrdersToFinish(const CourierRoute& route,
                                                             const CourierOrdersById& ordersById) {
  // Collects orders whose stop is delivered while the order itself still stands at "delivery", in
  // stop order. Ids without a loaded order are passed over, so the result holds no null pointers,
  // which routeOverdueIds relies on when it dereferences them.
  std::vector<std::shared_ptr<OrderModel>> orders;
  for (const CourierRouteStop& stop : stopsByPosition(route)) {
    if (stop.status != CourierStopStatus::delivered) {
      continue;
    }
    const auto found = ordersById.find(stop.orderId);
    if (found != ordersById.end() && found->second && found->second->statusCurrent == "delivery") {
      orders.push_back(found->second);
    }
  }
  return orders;
}

std::vector<std::string> routeOverdueIds(const std::vector<std::shared_ptr<OrderModel>>& toFinish,
                                         const CourierRoute& route, UtcTime now) {
  std::vector<std::string> ids;
  for (const auto& order : toFinish) {
    // The order's own delivery time comes first, then the time its stop was resolved. With
    // neither, the order is not listed as overdue.
    std::optional<UtcTime> delivered = order->deliveredAt;
    if (!delivered) {
      for (const CourierRouteStop& stop : route.stops) {
        if (stop.orderId == order->id) {
          delivered = stop.resolvedAt;
          break;
        }
      }
    }
    // Strictly more: an order delivered exactly 30 minutes ago is not yet overdue.
    if (delivered && now - *delivered > std::chrono::minutes(30)) {
      ids.push_back(order->id);
    }
  }
  return ids;
}

std::string routeEditErrorText(const std::optional<std::string>& code) {
  static const std::map<std::string, std::string> kTexts{
      {"route_departed", "O motoboy já saiu. Monte outra rota para esse pedido."},
      {"route_changed", "A rota mudou agora há pouco. Tente de novo."},
      {"order_not_dispatchable", "Esse pedido não pode entrar na rota agora."},
      {"order_payment_awaiting", "Esse pedido aguarda o pagamento online."},
      {"too_many_stops", "A rota já tem o máximo de paradas."},
      {"stop_not_found", "Essa parada já foi resolvida."},
      {"route_not_found", "Essa rota não existe mais."},
  };
  // A missing code and one outside the table both end at the general text below.
  if (code) {
    if (const auto found = kTexts.find(*code); found != kTexts.end()) {
      return found->second;
    }
  }
  return "Não foi possível alterar a rota.";
}

std::string routeRemoveStopMessage(const CourierRoute& route, const std::string& stopId,
                                   const OrderModel* order) {
  // A missing order and an empty control number both show as "?".
  const std::string number = order != nullptr && !order->control.empty() ? order->control : "?";
  // Two separate questions: whether the route has any other stop, and whether another one is still
  // pending. Removing A from A pending and B delivered announces that the route closes; removing A
  // as the sole stop announces a cancellation; with B still pending no note is added.
  bool others = false;
  bool otherPending = false;
  for (const CourierRouteStop& stop : route.stops) {
    if (stop.id != stopId) {
      others = true;
      otherPending = otherPending || stop.status == CourierStopStatus::pending;
    }
  }
  std::string note;
  if (!otherPending) {
    note = others ? "\n\nÉ o último pedido pendente: a rota será encerrada."
                  : "\n\nÉ o último pedido da rota: a rota será cancelada e o motoboy avisado.";
  }
  return "Remover o #" + number + " da rota? Ele volta para Prontos." + note;
}

std::vector<std::shared_ptr<OrderModel>> routeAddCandidates(
    const std::vector<std::shared_ptr<OrderModel>>& orders,
    const std::vector<std::string>& takenIds) {
  // Copied into a set so that each order is checked without scanning the whole list.
  const std::set<std::string> taken(takenIds.begin(), takenIds.end());
  std::vector<std::shared_ptr<OrderModel>> candidates;
  for (const auto& order : orders) {
    if (order && order->type == "delivery" &&
        (order->statusCurrent == "pending" || order->statusCurrent == "processing" ||
         order->statusCurrent == "ready") &&
        !taken.contains(order->id)) {
      candidates.push_back(order);
    }
  }
  // Oldest orders first; those created at the same instant keep their given order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a->createdAt < b->createdAt; });
  return candidates;
}

std::string addRouteOrderLabel(const OrderModel& order) {
  std::vector<std::string> parts{"#" + order.control};
  if (order.customer) {
    // A blank name is left out altogether, so no separator stands beside an empty part.
    if (std::string name = trimmedText(order.customer->name); !name.empty()) {
      parts.push_back(std::move(name));
    }
  }
  if (order.shippingAddress) {
    if (std::optional<std::string> area = order.shippingAddress->deliveryArea()) {
      parts.push_back(*area);
    }
  }
  return joinTexts(parts, " · ");
}

// ---- Shift conference ----

std::string conferenceCardLabel(const std::string& kind) {
  // A kind without a label here is shown as it was given.
  switch (PaymentType::fromString(kind)) {
    case PaymentType::creditCard:
      return "Crédito";
    case PaymentType::debitCard:
      return "Débito";
    case PaymentType::mealVoucher:
      return "Vale-refeição";
    case PaymentType::foodVoucher:
      return "Vale-alimentação";
    default:
      return kind;
  }
}

// Labels appear in the order of their first entry, and an equal label is listed once: cash, credit
// card machine, cash gives "dinheiro + maquininha Crédito". Card kinds stay apart because the kind
// is part of the label. An unrecognised type shows its own name, or "outro" without one.
std::string conferenceCollectLabel(const ShiftSummaryItem& item) {
  if (item.collect.empty()) {
    return "nada a receber";
  }
  std::vector<std::string> labels;
  for (const ShiftCollect& entry : item.collect) {
    std::string label;
    if (entry.type == "cash") {
      label = "dinheiro";
    } else if (entry.type == "card_machine") {
      label = entry.kind ? "maquininha " + conferenceCardLabel(*entry.kind) : "maquininha";
    } else if (entry.type == "paid_online") {
      label = "pago online";
    } else if (entry.type == "awaiting_online") {
      label = "aguardando online";
    } else {
      label = entry.name.value_or("outro");
    }
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
      labels.push_back(std::move(label));
    }
  }
  return joinTexts(labels, " + ");
}

std::string conferenceItemLine(const ShiftSummaryItem& item, const date::time_zone* zone) {
  std::string line = item.orderNumber.empty() ? std::string("Pedido") : "#" + item.orderNumber;
  if (item.resolvedAt) {
    line += " " + conferenceTime(*item.resolvedAt, zone);
  }
  if (item.neighborhood && !item.neighborhood->empty()) {
    line += " " + *item.neighborhood;
  }
  // The amounts of all entries are added whatever their type, so merged labels lose no money: two
  // cash entries of 1000 and 500 cents show one "dinheiro" and the total of 1500.
  std::int64_t cents = 0;
  for (const ShiftCollect& entry : item.collect) {
    cents += entry.cents;
  }
  line += " · " + conferenceCollectLabel(item) + " " + CurrencyUtils::format(cents);
  if (item.status == "failed") {
    line += " (não entregue)";
  } else if (item.status == "canceled") {
    line += " (cancelado)";
  }
  return line;
}

// Leftover seconds are dropped: 3599 s is "59 min". From an hour on, minutes take two digits, so
// 3900 s gives 65 minutes and "1 h 05".
std::string conferenceDuration(std::int64_t seconds) {
  const std::int64_t minutes = seconds / 60;
  if (minutes < 60) {
    return std::to_string(minutes) + " min";
  }
  const std::int64_t rest = minutes % 60;
  return std::to_string(seconds / 3600) + " h " + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Rounded to tenths with a decimal comma: 12340 m gives 123 and "12,3". As in routeKmText, the
// sign is written apart so that values above -1 km keep it.
std::string conferenceKm(std::int64_t metres) {
  const std::int64_t tenths = roundedDivision(metres, 100);
  return std::string(tenths < 0 ? "-" : "") + std::to_string(std::llabs(tenths) / 10) + "," +
         std::to_string(std::llabs(tenths) % 10);
}

std::string conferenceTime(UtcTime time, const date::time_zone* zone) {
  return DateTimeDisplayExtensions::localTime(time, zone);
}

bool conferenceShiftEnded(UtcTime startedAt, std::optional<UtcTime> endedAt, UtcTime now) {
  // An end time decides by itself, whatever its value. Without one, a shift counts as ended 57600
  // seconds, or 16 hours, after its start, and the negated comparison includes the exact moment.
  return endedAt.has_value() || !(startedAt + std::chrono::seconds(57600) > now);
}

std::string conferenceCountsText(const ShiftSummary& summary) {
  // Deliveries are listed even at zero, so the text is never empty; the other counts appear only
  // when above zero.
  std::vector<std::string> parts{"Entregas: " + std::to_string(summary.delivered)};
  if (summary.failed > 0) {
    parts.push_back("Não entregues: " + std::to_string(summary.failed));
  }
  if (summary.canceled > 0) {
    parts.push_back("Cancelados: " + std::to_string(summary.canceled));
  }
  return joinTexts(parts, " · ");
}

std::string conferencePayoutText(const ShiftSummary& summary) {
  // Only a missing amount means the store has not set one; a payout of 0 is formatted like any
  // other sum.
  if (!summary.payoutCents) {
    return "Pagamento do motoboy: a loja ainda não definiu";
  }
  return std::string(summary.settled ? "A pagar ao motoboy: " : "A pagar ao motoboy (estimado): ") +
         CurrencyUtils::format(*summary.payoutCents);
}

std::string conferenceHeaderText(const std::string& courierName, const ShiftSummary& summary,
                                 const date::time_zone* zone) {
  // The recorded end time alone decides here. The 16-hour limit of conferenceShiftEnded plays no
  // part, so a shift past it without an end time still reads "de turno desde".
  if (summary.endedAt) {
    return courierName + " · encerrado às " + conferenceTime(*summary.endedAt, zone);
  }
  return courierName + " · de turno desde " + conferenceTime(summary.startedAt, zone);
}

}  // namespace pdv
