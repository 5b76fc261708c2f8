/*
 * Reads one recent order of the customer summary and writes it back under the same keys. The reads
 * run in wire order, so the order of these lines decides which bad key is reported.
 */
#include "core/models/inbox/customer_recent_order.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/inbox/summary_fields.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace s = summary_fields;

CustomerRecentOrder CustomerRecentOrder::fromJson(const boost::json::object& json) {
  CustomerRecentOrder out;
  // The one lenient read here: an order whose control is missing or empty is still accepted, with
  // the member left absent.
  out.control = inbox_fields::nonEmptyText(json, "control");
  out.id = s::text(json, "id");
  out.kind = s::text(json, "kind");
  out.salesChannel = s::text(json, "saleschannel");
  out.status = s::text(json, "status");
  out.totalPriceCents = s::integer(json, "total_price_cents");
  out.createdAt = s::date(json, "created_at");
  return out;
}

boost::json::object CustomerRecentOrder::toJson() const {
  return RecordWriter()
      .text("control", control)
      .text("id", id)
      .text("kind", kind)
      .text("saleschannel", salesChannel)
      .text("status", status)
      .integer("total_price_cents", totalPriceCents)
      .dateTime("created_at", createdAt)
      .take();
}

}  // namespace pdv
