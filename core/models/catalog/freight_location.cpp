#include "core/models/catalog/freight_location.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightLocation FreightLocation::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightLocation");
  FreightLocation out;
  out.id = r.text("id");
  out.kind = r.text("kind");
  out.priceCents = r.integer("price_cents");
  out.time = r.record<FreightTime>("time");
  out.area = r.optRecord<FreightPolygon>("area");
  out.center = r.optRecord<FreightPoint>("center");
  out.radiusM = r.optInteger("radius_m");
  return out;
}

boost::json::object FreightLocation::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("kind", kind)
      .integer("price_cents", priceCents)
      .record("time", time)
      .record("area", area)
      .record("center", center)
      .integer("radius_m", radiusM)
      .take();
}

}  // namespace pdv
