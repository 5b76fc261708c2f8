/*
 * Reads a proposed route plan with its stops from JSON and renders both for developers.
 * RoutePlan::fromJson passes each stop to PlannedStop::fromJson and keeps the received order,
 * without sorting by position.
 */
#include "core/models/courier_service/route_plan.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

PlannedStop PlannedStop::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  PlannedStop out;
  out.orderId = r.requiredString("order_id");
  out.position = r.count("position");
  out.lat = r.optDouble("lat");
  (void)r.optDouble("lng");
  out.precision = StopPrecision::parse(r.find("precision"));
  return out;
}

boost::json::object PlannedStop::describe() const {
  return RecordDescription()
      .field("orderId", orderId)
      .field("position", position)
      .field("lat", lat)
      .field("precision", precision)
      .take();
}

RoutePlan RoutePlan::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  RoutePlan out;
  // Uses the same strict list reading as CourierRoute, so a stop without "order_id" fails the plan
  // rather than vanishing from it.
  out.stops = r.maps<PlannedStop>("stops");
  // Both plan figures are required, unlike in CourierRoute, where they may be nothing.
  out.plannedM = r.requiredInt("planned_m");
  out.plannedS = r.requiredInt("planned_s");
  out.source = r.textOrEmpty("source");
  return out;
}

boost::json::object RoutePlan::describe() const {
  return RecordDescription()
      .field("stops", stops)
      .field("plannedM", plannedM)
      .field("plannedS", plannedS)
      .field("source", source)
      .take();
}

}  // namespace pdv
