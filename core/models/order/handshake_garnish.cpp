#include "core/models/order/handshake_garnish.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

HandshakeGarnish HandshakeGarnish::fromJson(const boost::json::object& json) {
  RecordReader r(json, "HandshakeGarnish");
  HandshakeGarnish out;
  out.id = r.optText("id");
  out.itemId = r.optText("item_id");
  out.parentUniqueId = r.optText("parent_unique_id");
  out.amountCents = r.dynamicInt("amount_cents");
  out.quantity = r.optInteger("quantity");
  out.reason = r.optText("reason");
  return out;
}

boost::json::object HandshakeGarnish::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("item_id", itemId)
      .text("parent_unique_id", parentUniqueId)
      .integer("amount_cents", amountCents)
      .integer("quantity", quantity)
      .text("reason", reason)
      .take();
}

}  // namespace pdv
