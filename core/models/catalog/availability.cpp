#include "core/models/catalog/availability.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

Availability Availability::fromJson(const boost::json::object& json) {
  RecordReader r(json, "Availability");
  Availability out;
  out.id = r.text("id");
  out.storeId = r.text("store_id");
  out.priceCents = r.integer("price_cents");
  out.scheduleGroupId = r.optText("schedule_group_id");
  out.saleschannels = r.textsOr("saleschannels");
  out.isActive = r.booleanOr("is_active", true);
  out.orderTypes = r.textsOr("order_types");
  return out;
}

boost::json::object Availability::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("store_id", storeId)
      .integer("price_cents", priceCents)
      .text("schedule_group_id", scheduleGroupId)
      .texts("saleschannels", saleschannels)
      .boolean("is_active", isActive)
      .texts("order_types", orderTypes)
      .take();
}

}  // namespace pdv
