/*
 * Turns route JSON into a route that owns its stops, and renders both for developers.
 * CourierRoute::fromJson hands each stop object to CourierRouteStop::fromJson, and describe walks
 * the same nesting on the way out. The count of delivered stops is worked out from the stop list
 * and never read from the JSON.
 */
#include "core/models/courier_service/courier_route.h"

#include <algorithm>

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierRouteStop CourierRouteStop::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierRouteStop out;
  out.id = r.requiredString("id");
  out.orderId = r.requiredString("order_id");
  out.position = r.count("position");
  // Each coordinate is optional by itself, so code that needs the pair has to test both.
  out.lat = r.optDouble("lat");
  out.lng = r.optDouble("lng");
  (void)StopPrecision::parse(r.find("precision"));
  out.status = CourierStopStatus::parse(r.find("status"));
  (void)StopResolver::parse(r.find("resolved_by"));
  out.resolvedAt = r.optDate("resolved_at");
  out.farFromAddress = r.flag("far_from_address");
  // Held as an optional, unlike status, so that a stop without a failure reason stays distinct
  // from one that has it.
  out.failureReason = StopFailureReason::parse(r.find("failure_reason"));
  out.failureNote = r.textOrNone("failure_note");
  return out;
}

boost::json::object CourierRouteStop::describe() const {
  return RecordDescription()
      .field("id", id)
      .field("orderId", orderId)
      .field("position", position)
      .field("lat", lat)
      .field("lng", lng)
      .field("status", status)
      .field("resolvedAt", resolvedAt)
      .field("farFromAddress", farFromAddress)
      .field("failureReason", failureReason)
      .field("failureNote", failureNote)
      .take();
}

CourierRoute CourierRoute::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierRoute out;
  out.id = r.requiredString("id");
  out.storeId = r.requiredString("store_id");
  out.courierId = r.requiredString("courier_id");
  out.createdAt = r.requiredDate("created_at");
  // One bad stop fails the route, so deliveredCount cannot run on a silently shortened list. The
  // stops keep their received order; they are not sorted by position.
  out.stops = r.maps<CourierRouteStop>("stops");
  out.courierName = r.textOrEmpty("courier_name");
  out.status = CourierRouteStatus::parse(r.find("status"));
  out.plannedM = r.optInt("planned_m");
  out.plannedS = r.optInt("planned_s");
  out.actualM = r.optInt("actual_m");
  out.departedAt = r.optDate("departed_at");
  out.finishedAt = r.optDate("finished_at");
  return out;
}

boost::json::object CourierRoute::describe() const {
  return RecordDescription()
      .field("id", id)
      .field("storeId", storeId)
      .field("courierId", courierId)
      .field("courierName", courierName)
      .field("status", status)
      .field("plannedM", plannedM)
      .field("plannedS", plannedS)
      .field("actualM", actualM)
      .field("departedAt", departedAt)
      .field("finishedAt", finishedAt)
      .field("createdAt", createdAt)
      .field("stops", stops)
      .field("deliveredCount", deliveredCount())
      .take();
}

// Counted afresh on each call, so changing a stop's status needs no second update. Three stops of
// which two are delivered give 2, and an empty list gives 0.
std::size_t CourierRoute::deliveredCount() const {
  return static_cast<std::size_t>(std::count_if(stops.begin(), stops.end(), [](const auto& s) {
    return s.status == CourierStopStatus::delivered;
  }));
}

}  // namespace pdv
