#include "core/models/catalog/freight_polygon.h"

#include "core/models/catalog/catalog_json.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightPolygon FreightPolygon::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightPolygon");
  FreightPolygon out;
  out.coordinates = readRingList(r, "coordinates");
  return out;
}

boost::json::object FreightPolygon::toJson() const {
  return RecordWriter().value("coordinates", ringListToJson(coordinates)).take();
}

}  // namespace pdv
