#include "core/models/catalog/freight_place.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightPlace FreightPlace::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightPlace");
  FreightPlace out;
  out.id = r.text("id");
  out.name = r.text("name");
  out.priceCents = r.integer("price_cents");
  out.time = r.record<FreightTime>("time");
  return out;
}

boost::json::object FreightPlace::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .integer("price_cents", priceCents)
      .record("time", time)
      .take();
}

}  // namespace pdv
