#include "core/models/order/order_balcony.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderBalcony OrderBalcony::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderBalcony");
  OrderBalcony out;
  out.timeMin = r.integerOr("time_min", 0);
  out.timeMax = r.integerOr("time_max", 0);
  return out;
}

boost::json::object OrderBalcony::toJson() const {
  return RecordWriter().integer("time_min", timeMin).integer("time_max", timeMax).take();
}

}  // namespace pdv
