#include "core/models/catalog/freight_time.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightTime FreightTime::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightTime");
  FreightTime out;
  out.min = r.integer("min");
  out.max = r.integer("max");
  return out;
}

boost::json::object FreightTime::toJson() const {
  return RecordWriter().integer("min", min).integer("max", max).take();
}

}  // namespace pdv
