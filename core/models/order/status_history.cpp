/*
 * Maps one status change to and from JSON. The status and its time are plain members, while the
 * user, note and code are optional, so an entry can exist without a known user.
 */
#include "core/models/order/status_history.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StatusHistory StatusHistory::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StatusHistory");
  StatusHistory out;
  // Kept as text with no conversion to an enum here, so code that compares statuses works on the
  // wire text.
  out.status = r.text("status");
  out.createdAt = r.dateTime("created_at");
  out.userId = r.optText("user_id");
  out.userName = r.optText("user_name");
  out.observation = r.optText("observation");
  out.code = r.optText("code");
  return out;
}

boost::json::object StatusHistory::toJson() const {
  return RecordWriter()
      .text("status", status)
      .dateTime("created_at", createdAt)
      .text("user_id", userId)
      .text("user_name", userName)
      .text("observation", observation)
      .text("code", code)
      .take();
}

}  // namespace pdv
