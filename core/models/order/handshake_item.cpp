#include "core/models/order/handshake_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

HandshakeItem HandshakeItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "HandshakeItem");
  HandshakeItem out;
  out.id = r.optText("id");
  out.itemId = r.optText("item_id");
  out.uniqueId = r.optText("unique_id");
  out.amountCents = r.dynamicInt("amount_cents");
  out.quantity = r.optInteger("quantity");
  out.reason = r.optText("reason");
  return out;
}

boost::json::object HandshakeItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("item_id", itemId)
      .text("unique_id", uniqueId)
      .integer("amount_cents", amountCents)
      .integer("quantity", quantity)
      .text("reason", reason)
      .take();
}

}  // namespace pdv
