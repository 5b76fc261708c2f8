/*
 * Maps a kitchen ticket and its nested items between JSON and the struct. Both functions spell out
 * the same keys, so a new field needs a line in each. The order of the chain in toJson is the
 * order of the keys in the output.
 */
#include "core/models/kitchen/kitchen_ticket_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

KitchenTicketModel KitchenTicketModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "KitchenTicketModel");
  KitchenTicketModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.orderId = r.text("order_id");
  out.round = r.integerOr("round", 1);
  out.status = r.textOr("status", "queued");
  out.cookTargetSeconds = r.integerOr("cook_target_seconds", 0);
  out.warnAtSeconds = r.integerOr("warn_at_seconds", 0);
  out.lateAtSeconds = r.integerOr("late_at_seconds", 0);
  out.queuedAt = r.dateTime("queued_at");
  out.startedAt = r.optDateTime("started_at");
  out.readyAt = r.optDateTime("ready_at");
  out.canceledAt = r.optDateTime("canceled_at");
  out.startedByUserName = r.optText("started_by_user_name");
  out.readyByUserName = r.optText("ready_by_user_name");
  out.updatedAt = r.dateTime("updated_at");
  // The template argument names the type built for each element.
  out.items = r.recordsOr<KitchenTicketItemModel>("items");
  return out;
}

boost::json::object KitchenTicketModel::toJson() const {
  // Times go out in UTC, whatever zone they were received in. Empty optionals, such as startedAt
  // on a ticket not yet started, leave their key out, but items is a plain vector, so an empty one
  // still gets its key. When the ticket is being written straight into a text, take() closes the
  // record there and the returned object is empty.
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("order_id", orderId)
      .integer("round", round)
      .text("status", status)
      .integer("cook_target_seconds", cookTargetSeconds)
      .integer("warn_at_seconds", warnAtSeconds)
      .integer("late_at_seconds", lateAtSeconds)
      .dateTime("queued_at", queuedAt)
      .dateTime("started_at", startedAt)
      .dateTime("ready_at", readyAt)
      .dateTime("canceled_at", canceledAt)
      .text("started_by_user_name", startedByUserName)
      .text("ready_by_user_name", readyByUserName)
      .dateTime("updated_at", updatedAt)
      .records("items", items)
      .take();
}

}  // namespace pdv
