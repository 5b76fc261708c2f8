#include "core/models/order/order_command.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderCommand OrderCommand::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderCommand");
  OrderCommand out;
  out.code = r.text("code");
  return out;
}

boost::json::object OrderCommand::toJson() const {
  return RecordWriter().text("code", code).take();
}

}  // namespace pdv
