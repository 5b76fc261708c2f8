// pdv-probe entries of the courier screens on the orders board: the shift
// strip's texts and order, route assembly's skipped-order lines and the
// suggestion hint, the dispatch sheet's distance line, stop notes and error
// texts, the add-orders dialog's labels, the route card's overdue orders,
// the shift conference's texts, the settlement's texts and field readers and
// the route map's camera. Records as the courier service sends them,
// orders in their stored form; times are shown in the zone TZ names.
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/utils/local_time_zone.h"
#include "pdv/couriers/courier_app_exception.h"
#include "pdv/couriers/courier_map_camera.h"
#include "pdv/couriers/courier_settlement.h"
#include "pdv/couriers/courier_screen_texts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

CourierOrdersById courierScreenOrders(const boost::json::value& list) {
  CourierOrdersById byId;
  for (const OrderModel& order : readRecordList<OrderModel>(list, "orders")) {
    byId[order.id] = std::make_shared<OrderModel>(order);
  }
  return byId;
}

}  // namespace

void registerCourierScreenEntries(ProbeRegistry& registry) {
  // The shifts in their new order, as the board describes them.
  registry.addFunction("sortCourierShifts", [](boost::json::value shifts) {
    boost::json::array sorted;
    for (const CourierShiftView& shift :
         sortCourierShifts(readRecordList<CourierShiftView>(shifts, "shifts"))) {
      sorted.push_back(shift.describe());
    }
    return boost::json::value(std::move(sorted));
  });
  registry.addFunction("courierShiftSummary", [](boost::json::value shifts) {
    return courierShiftSummary(readRecordList<CourierShiftView>(shifts, "shifts"));
  });
  registry.addFunction(
      "courierShiftLabel", [](boost::json::object shift, std::optional<boost::json::object> route) {
        std::optional<CourierRoute> known;
        if (route) {
          known = CourierRoute::fromJson(*route);
        }
        return courierShiftLabel(CourierShiftView::fromJson(shift), known ? &*known : nullptr);
      });
  registry.addFunction("routeHintText",
                       [](std::string name, boost::json::value controls, std::int64_t leavesInS) {
                         std::vector<std::string> numbers;
                         if (!controls.is_array()) {
                           throw UsageError("argument 2: expected a list of control numbers");
                         }
                         for (const boost::json::value& control : controls.get_array()) {
                           if (!control.is_string()) {
                             throw UsageError("argument 2: every control number must be text");
                           }
                           numbers.emplace_back(control.get_string());
                         }
                         return routeHintText(name, numbers, leavesInS);
                       });
  registry.addFunction("skippedText", [](boost::json::value skipped, boost::json::value orders) {
    return skippedText(readRecordList<SkippedOrder>(skipped, "skipped orders"),
                       courierScreenOrders(orders));
  });
  registry.addFunction("routeKmText", [](boost::json::object plan) {
    return routeKmText(RoutePlan::fromJson(plan));
  });
  registry.addFunction("_locationNote", [](std::optional<boost::json::object> stop) {
    std::optional<PlannedStop> planned;
    if (stop) {
      planned = PlannedStop::fromJson(*stop);
    }
    return plannedStopNote(planned ? &*planned : nullptr);
  });
  // {"status", "code", "message"} of a CourierAppException; null for any
  // other failure.
  registry.addFunction("_errorText", [](std::optional<boost::json::object> error) {
    if (!error) {
      return dispatchErrorText(nullptr);
    }
    const boost::json::value* code = error->if_contains("code");
    const CourierAppException exception(
        static_cast<int>(error->at("status").to_number<std::int64_t>()),
        code && code->is_string() ? std::optional<std::string>(code->get_string()) : std::nullopt,
        std::string(error->at("message").as_string()));
    return dispatchErrorText(&exception);
  });
  registry.addFunction("_label", [](boost::json::object order) {
    return addRouteOrderLabel(OrderModel::fromJson(order));
  });
  // The route card's overdue orders: the ids of the route's delivered
  // orders still in "delivery" that were delivered more than 30 minutes
  // before `now`.
  registry.addFunction(
      "_overdue", [](boost::json::object route, boost::json::value orders, UtcTime now) {
        const CourierRoute read = CourierRoute::fromJson(route);
        boost::json::array ids;
        for (const std::string& id :
             routeOverdueIds(routeOrdersToFinish(read, courierScreenOrders(orders)), read, now)) {
          ids.emplace_back(id);
        }
        return boost::json::value(std::move(ids));
      });
  registry.addFunction("conferenceCollectLabel", [](boost::json::object item) {
    return conferenceCollectLabel(ShiftSummaryItem::fromJson(item));
  });
  registry.addFunction("conferenceItemLine", [](boost::json::object item) {
    return conferenceItemLine(ShiftSummaryItem::fromJson(item), &localTimeZone());
  });
  registry.addFunction("conferenceDuration",
                       [](std::int64_t seconds) { return conferenceDuration(seconds); });
  registry.addFunction("conferenceKm", [](std::int64_t metres) { return conferenceKm(metres); });
  registry.addFunction("conferenceTime",
                       [](UtcTime time) { return conferenceTime(time, &localTimeZone()); });
  // The settlement of a shift.
  registry.addFunction("settlementSigned",
                       [](std::int64_t cents) { return settlementSigned(cents); });
  registry.addFunction("settlementTime",
                       [](UtcTime time) { return settlementTime(time, &localTimeZone()); });
  registry.addFunction("settlementDrawerKey", [](boost::json::object settlement) {
    return settlementDrawerKey(CourierSettlement::fromJson(settlement));
  });
  registry.addFunction(
      "settlementBreakdownLine",
      [](std::int64_t adjustments, std::int64_t daily, std::int64_t deliveries,
         boost::json::value perDelivery, std::int64_t rain, std::optional<boost::json::object> rule) {
        std::optional<SettlementPayRule> read;
        if (rule) {
          read = SettlementPayRule::fromJson(*rule);
        }
        return settlementBreakdownLine(adjustments, daily, deliveries,
                                       readRecordList<DeliveryPay>(perDelivery, "deliveries"), rain,
                                       read);
      });
  registry.addFunction("_confirmError", [](std::int64_t status, std::optional<std::string> code,
                                           std::string message) {
    return settlementConfirmError(
        CourierAppException(static_cast<int>(status), std::move(code), std::move(message)));
  });
  // The form's comment rule, from the cash typed and the summary's cash:
  // the difference is what the money field reads minus what was expected.
  registry.addFunction("_needsComment", [](std::string cashText, std::int64_t expectedCents) {
    return settlementNeedsComment(settlementDigitsCents(cashText) - expectedCents);
  });
  registry.addFunction(
      "_commentOk", [](std::string cashText, std::int64_t expectedCents, std::string comment) {
        return settlementCommentOk(settlementDigitsCents(cashText) - expectedCents, comment);
      });
  registry.addFunction("_digitsCents",
                       [](std::string text) { return settlementDigitsCents(text); });
  registry.addFunction("_kmToMeters", [](std::string text) { return settlementKmToMeters(text); });
  registry.addFunction("_metersToKm",
                       [](std::int64_t meters) { return settlementMetersToKm(meters); });
  // The route map's camera for points ([lat, lng] pairs or {"lat", "lng"})
  // in a view of width x height: {"lat", "lng", "zoom"}, or null.
  registry.addFunction("courierMapCamera", [](boost::json::value points, double width,
                                              double height) {
    if (!points.is_array()) {
      throw UsageError("argument 1: expected a list of points");
    }
    std::vector<MapPoint> read;
    for (const boost::json::value& point : points.get_array()) {
      if (point.is_array() && point.get_array().size() == 2 && point.get_array()[0].is_number() &&
          point.get_array()[1].is_number()) {
        read.push_back({point.get_array()[0].to_number<double>(),
                        point.get_array()[1].to_number<double>()});
      } else if (point.is_object() && point.get_object().contains("lat") &&
                 point.get_object().contains("lng") && point.at("lat").is_number() &&
                 point.at("lng").is_number()) {
        read.push_back({point.at("lat").to_number<double>(), point.at("lng").to_number<double>()});
      } else {
        throw UsageError("argument 1: every point is [lat, lng] or {\"lat\", \"lng\"}");
      }
    }
    const std::optional<MapCamera> camera = courierMapCamera(read, width, height);
    if (!camera) {
      return boost::json::value(nullptr);
    }
    return boost::json::value(boost::json::object{
        {"lat", camera->center.lat}, {"lng", camera->center.lng}, {"zoom", camera->zoom}});
  });
}

}  // namespace pdv::probe
