#include "pdv/location/freight_quote.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightQuote FreightQuote::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightQuote");
  FreightQuote out;
  out.priceCents = r.integer("price_cents");
  out.locationId = r.optText("location_id");
  const boost::json::value* time = r.find("time");
  if (time != nullptr && time->is_object()) {
    RecordReader t(time->get_object(), "FreightQuote.time");
    out.timeMin = t.optInteger("min");
    out.timeMax = t.optInteger("max");
  }
  out.distanceM = r.optInteger("distance_m");
  out.distanceSource = r.optText("distance_source");
  return out;
}

boost::json::object FreightQuote::toJson() const {
  boost::json::object time = RecordWriter().integer("min", timeMin).integer("max", timeMax).take();
  return RecordWriter()
      .integer("price_cents", priceCents)
      .text("location_id", locationId)
      .map("time", time)
      .integer("distance_m", distanceM)
      .text("distance_source", distanceSource)
      .take();
}

}  // namespace pdv
