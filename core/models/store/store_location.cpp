/*
 * Carries the latitude and longitude of a store between JSON and two doubles, both read as
 * required values and with no range check here.
 */
#include "core/models/store/store_location.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StoreLocation StoreLocation::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreLocation");
  StoreLocation out;
  out.lat = r.real("lat");
  out.lng = r.real("lng");
  return out;
}

boost::json::object StoreLocation::toJson() const {
  return RecordWriter().real("lat", lat).real("lng", lng).take();
}

}  // namespace pdv
