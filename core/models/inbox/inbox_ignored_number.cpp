/*
 * Converts an ignored number between JSON and the struct, insisting only on the id and reading the
 * other fields leniently.
 */
#include "core/models/inbox/inbox_ignored_number.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace f = inbox_fields;

InboxIgnoredNumber InboxIgnoredNumber::fromJson(const boost::json::object& json) {
  InboxIgnoredNumber out;
  auto id = f::nonEmptyText(json, "id");
  // An id that is empty or not a string fails just like a missing one.
  if (!id) {
    throw JsonFormatError("ignored number: missing id");
  }
  out.id = std::move(*id);
  // An empty string reads as absent here and in the next two fields, so no field holds "" after
  // reading.
  out.phone = f::nonEmptyText(json, "phone");
  out.lid = f::nonEmptyText(json, "lid");
  out.label = f::nonEmptyText(json, "label");
  out.createdAt = f::time(json, "created_at");
  return out;
}

boost::json::object InboxIgnoredNumber::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("phone", phone)
      .text("lid", lid)
      .text("label", label)
      .dateTime("created_at", createdAt)
      .take();
}

}  // namespace pdv
