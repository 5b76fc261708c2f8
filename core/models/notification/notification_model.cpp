#include "core/models/notification/notification_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

NotificationModel NotificationModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "NotificationModel");
  NotificationModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.kind = r.textOr("kind", "info");
  out.device = r.textOr("device", "pdv");
  out.title = r.textOr("title", "");
  out.message = r.textOr("description", "");
  out.url = r.optText("url");
  out.read = r.booleanOr("read", false);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object NotificationModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("kind", kind)
      .text("device", device)
      .text("title", title)
      .text("description", message)
      .text("url", url)
      .boolean("read", read)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
