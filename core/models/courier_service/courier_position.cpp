/*
 * Reads a courier's timed position from JSON and renders it for developers.
 */
#include "core/models/courier_service/courier_position.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierPosition CourierPosition::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierPosition out;
  out.at = r.requiredDate("at");
  // Required, so a missing latitude fails the read instead of leaving the 0.0 default, which is
  // itself a real coordinate.
  out.lat = r.requiredDouble("lat");
  out.lng = r.requiredDouble("lng");
  (void)r.optDouble("accuracy_m");
  return out;
}

boost::json::object CourierPosition::describe() const {
  return RecordDescription().field("at", at).field("lat", lat).field("lng", lng).take();
}

}  // namespace pdv
