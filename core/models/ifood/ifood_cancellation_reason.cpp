/*
 * Converts a cancellation reason to and from JSON under the same two camelCase keys. The code is
 * read and written as text, so it is not reformatted as a number on the way.
 */
#include "core/models/ifood/ifood_cancellation_reason.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

IfoodCancellationReason IfoodCancellationReason::fromJson(const boost::json::object& json) {
  RecordReader r(json, "IfoodCancellationReason");
  IfoodCancellationReason out;
  out.description = r.text("description");
  out.cancelCodeId = r.text("cancelCodeId");
  return out;
}

boost::json::object IfoodCancellationReason::toJson() const {
  return RecordWriter().text("description", description).text("cancelCodeId", cancelCodeId).take();
}

}  // namespace pdv
