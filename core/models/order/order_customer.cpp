#include "core/models/order/order_customer.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderCustomer OrderCustomer::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderCustomer");
  OrderCustomer out;
  out.id = r.text("customer_id");
  out.name = r.text("name");
  out.phone = r.optText("phone");
  out.document = r.optText("document");
  return out;
}

boost::json::object OrderCustomer::toJson() const {
  return RecordWriter()
      .text("customer_id", id)
      .text("name", name)
      .text("phone", phone)
      .text("document", document)
      .take();
}

}  // namespace pdv
