#include "core/models/catalog/freight_standard.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightStandard FreightStandard::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightStandard");
  FreightStandard out;
  out.priceCents = r.integer("price_cents");
  out.time = r.record<FreightTime>("time");
  return out;
}

boost::json::object FreightStandard::toJson() const {
  return RecordWriter().integer("price_cents", priceCents).record("time", time).take();
}

}  // namespace pdv
