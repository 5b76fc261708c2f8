/*
 * Reads and writes a cancellation request as JSON; the deadline it restores is what isOpenAt later
 * compares with the current time.
 */
#include "core/models/order/order_food99_cancel_apply.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderFood99CancelApply OrderFood99CancelApply::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderFood99CancelApply");
  OrderFood99CancelApply out;
  out.applyId = r.text("apply_id");
  out.reason = r.optText("reason");
  // Unlike reason, the deadline is not optional in the struct, so isOpenAt can compare it
  // directly.
  out.expiresAt = r.dateTime("expires_at");
  return out;
}

boost::json::object OrderFood99CancelApply::toJson() const {
  return RecordWriter()
      .text("apply_id", applyId)
      .text("reason", reason)
      .dateTime("expires_at", expiresAt)
      .take();
}

}  // namespace pdv
