#include "pdv/location/geocode_hit.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

GeocodeHit GeocodeHit::fromJson(const boost::json::object& json) {
  RecordReader r(json, "GeocodeHit");
  GeocodeHit out;
  out.lat = r.real("lat");
  out.lng = r.real("lng");
  out.precision = r.text("precision");
  out.pinnable = r.booleanOr("pinnable", false);
  out.pinDistanceM = r.optInteger("pin_distance_m");
  out.pinSuspicious = r.optBoolean("pin_suspicious");
  return out;
}

boost::json::object GeocodeHit::toJson() const {
  return RecordWriter()
      .real("lat", lat)
      .real("lng", lng)
      .text("precision", precision)
      .boolean("pinnable", pinnable)
      .integer("pin_distance_m", pinDistanceM)
      .boolean("pin_suspicious", pinSuspicious)
      .take();
}

}  // namespace pdv
