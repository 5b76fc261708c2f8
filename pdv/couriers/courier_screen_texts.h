#pragma once
// The pure texts and rules of the courier screens on the orders board: the
// shift strip, route assembly and its dispatch sheet, the route card and
// its add-orders dialog, and the shift conference.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/courier_service/route_plan.h"
#include "core/models/courier_service/route_suggestion.h"
#include "core/models/courier_service/shift_summary.h"
#include "core/models/order/order_model.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

class CourierAppException;

using CourierOrdersById = std::map<std::string, std::shared_ptr<OrderModel>>;

// ---- Shift strip ----

// At store, on route, busy elsewhere, unknown; a state's names without
// regard to letter case.
std::vector<CourierShiftView> sortCourierShifts(std::vector<CourierShiftView> shifts);
// "3 de turno · 1 na loja · 1 em rota · 1 ocupado".
std::string courierShiftSummary(const std::vector<CourierShiftView>& shifts);
// "Ana (em rota, 1 de 3 entregues)"; `route` only matters on a route.
std::string courierShiftLabel(const CourierShiftView& shift, const CourierRoute* route);
// Delivered and total stops of a courier on a route: the route's, else the
// shift's own counts.
std::int64_t courierShiftDelivered(const CourierShiftView& shift, const CourierRoute* route);
std::int64_t courierShiftTotal(const CourierShiftView& shift, const CourierRoute* route);

// How many of `shifts` courier chips get on a strip `width` wide (two rows),
// and how many go behind the "+" chip.
struct CourierChipLayout {
  std::size_t chips = 0;
  std::size_t hidden = 0;
  bool operator==(const CourierChipLayout&) const = default;
};
CourierChipLayout courierChipLayout(std::size_t shifts, int width);

// The one line of a narrow strip (without the leading "🛵 "): the only
// courier's label, the summary, or "Ninguém de turno · 1 encerrado hoje".
std::string courierStripLine(const std::vector<CourierShiftView>& sortedOpen,
                             const CourierRoute* onlyRoute, std::size_t recentCount);
// "Ana · encerrado às 14:05", the name alone without an end.
std::string courierRecentShiftLabel(const CourierShiftView& shift, const date::time_zone* zone);

// "Sugestão: Ana leva #12, #13 (sai em ~2 min)".
std::string routeHintText(const std::string& courierName, const std::vector<std::string>& controls,
                          std::int64_t leavesInS);

// ---- Route assembly and dispatch ----

// One line per skip reason the operator can act on, "#12, #13 sem
// localização"; none without a line.
std::optional<std::string> skippedText(const std::vector<SkippedOrder>& skipped,
                                       const CourierOrdersById& ordersById);
// "2,4 km pela rua · ~11 min".
std::string routeKmText(const RoutePlan& plan);
// The plan's stops by position, then the given ids it left out.
std::vector<std::string> plannedStopOrder(const RoutePlan& plan,
                                          const std::vector<std::string>& givenIds);
// "sem localização", "ponto aproximado" or nothing.
std::optional<std::string> plannedStopNote(const PlannedStop* stop);
// The operator's text for a failed plan or dispatch; `error` null for a
// failure that is not the courier service's.
std::string dispatchErrorText(const CourierAppException* error);
// "#12 · Ana", "#<id>" for an order not known here.
std::string dispatchStopTitle(const std::string& orderId, const OrderModel* order);

// ---- Route card ----

// The orders of delivered stops, by stop position, still "delivery" here.
std::vector<std::shared_ptr<OrderModel>> routeOrdersToFinish(const CourierRoute& route,
                                                             const CourierOrdersById& ordersById);
// The ids of those delivered more than 30 minutes before `now` (the
// order's delivered_at, else the stop's resolved_at).
std::vector<std::string> routeOverdueIds(const std::vector<std::shared_ptr<OrderModel>>& toFinish,
                                         const CourierRoute& route, UtcTime now);
// The toast of a refused route change, by the service's code.
std::string routeEditErrorText(const std::optional<std::string>& code);
// The question before removing a stop, with the note on the route's end.
std::string routeRemoveStopMessage(const CourierRoute& route, const std::string& stopId,
                                   const OrderModel* order);
// Delivery orders that may join a route, oldest first: pending, processing
// or ready, and no stop of an active route or of this one.
std::vector<std::shared_ptr<OrderModel>> routeAddCandidates(
    const std::vector<std::shared_ptr<OrderModel>>& orders,
    const std::vector<std::string>& takenIds);
// "#12 · Ana · Centro".
std::string addRouteOrderLabel(const OrderModel& order);

// ---- Shift conference ----

std::string conferenceCollectLabel(const ShiftSummaryItem& item);
std::string conferenceItemLine(const ShiftSummaryItem& item, const date::time_zone* zone);
std::string conferenceDuration(std::int64_t seconds);
std::string conferenceKm(std::int64_t metres);
std::string conferenceTime(UtcTime time, const date::time_zone* zone);
// "Crédito", "Débito", ... any other kind unchanged.
std::string conferenceCardLabel(const std::string& kind);
// An open shift counts as ended 16 hours after its start.
bool conferenceShiftEnded(UtcTime startedAt, std::optional<UtcTime> endedAt, UtcTime now);
// "Entregas: 4 · Não entregues: 1".
std::string conferenceCountsText(const ShiftSummary& summary);
// The courier's expected pay while the shift runs.
std::string conferencePayoutText(const ShiftSummary& summary);
// "Ana · de turno desde 10:00" / "Ana · encerrado às 18:00".
std::string conferenceHeaderText(const std::string& courierName, const ShiftSummary& summary,
                                 const date::time_zone* zone);

}  // namespace pdv
