#include "core/models/catalog/freight_point.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightPoint FreightPoint::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightPoint");
  FreightPoint out;
  out.lat = r.real("lat");
  out.lng = r.real("lng");
  return out;
}

boost::json::object FreightPoint::toJson() const {
  return RecordWriter().real("lat", lat).real("lng", lng).take();
}

}  // namespace pdv
