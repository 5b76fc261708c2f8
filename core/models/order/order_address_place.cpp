#include "core/models/order/order_address_place.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderAddressPlace OrderAddressPlace::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderAddressPlace");
  OrderAddressPlace out;
  out.id = r.text("id");
  out.name = r.text("name");
  return out;
}

boost::json::object OrderAddressPlace::toJson() const {
  return RecordWriter().text("id", id).text("name", name).take();
}

}  // namespace pdv
