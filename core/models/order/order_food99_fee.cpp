/*
 * Reads and writes one fee entry as JSON, keeping its kind as free text.
 */
#include "core/models/order/order_food99_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderFood99Fee OrderFood99Fee::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderFood99Fee");
  OrderFood99Fee out;
  // The kind is not checked against a list, so an unfamiliar one survives a read and a write.
  out.kind = r.text("kind");
  out.amountCents = r.integer("amount_cents");
  return out;
}

boost::json::object OrderFood99Fee::toJson() const {
  return RecordWriter().text("kind", kind).integer("amount_cents", amountCents).take();
}

}  // namespace pdv
