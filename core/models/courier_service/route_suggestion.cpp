/*
 * Reads suggested routes and the orders left out of them from JSON, and renders them for
 * developers. Strictness differs by level: a bad required field fails its own entry, and
 * RouteSuggestion then drops that entry and keeps the rest.
 */
#include "core/models/courier_service/route_suggestion.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

SuggestedRoute SuggestedRoute::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  SuggestedRoute out;
  out.courierId = r.requiredString("courier_id");
  // With no value found, orderIds stays empty and the route is still accepted; a value of another
  // type is reported as invalid.
  if (const boost::json::value* ids = r.find("order_ids")) {
    if (!ids->is_array()) {
      failMissingOrInvalid("order_ids");
    }
    // get_array needs a value already known to be an array, so the check above has to come first.
    // Elements that are not strings are passed over: ["a", 7, "b"] gives "a" and "b".
    for (const boost::json::value& id : ids->get_array()) {
      if (id.is_string()) {
        out.orderIds.emplace_back(id.get_string());
      }
    }
  }
  out.plannedM = r.requiredInt("planned_m");
  out.plannedS = r.requiredInt("planned_s");
  out.leavesInS = r.requiredInt("leaves_in_s");
  return out;
}

boost::json::object SuggestedRoute::describe() const {
  return RecordDescription()
      .field("courierId", courierId)
      .field("orderIds", orderIds)
      .field("plannedM", plannedM)
      .field("plannedS", plannedS)
      .field("leavesInS", leavesInS)
      .take();
}

SkippedOrder SkippedOrder::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  SkippedOrder out;
  out.orderId = r.requiredString("order_id");
  out.reason = r.textOrEmpty("reason");
  return out;
}

boost::json::object SkippedOrder::describe() const {
  return RecordDescription().field("orderId", orderId).field("reason", reason).take();
}

RouteSuggestion RouteSuggestion::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  RouteSuggestion out;
  // A route without "leaves_in_s" drops out alone, so an empty list can also mean that no entry
  // was readable.
  out.routes = r.skipBad<SuggestedRoute>("routes");
  out.skipped = r.skipBad<SkippedOrder>("skipped");
  return out;
}

boost::json::object RouteSuggestion::describe() const {
  return RecordDescription().field("routes", routes).field("skipped", skipped).take();
}

}  // namespace pdv
