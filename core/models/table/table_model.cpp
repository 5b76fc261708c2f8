/*
 * Converts a store table between its JSON object and TableModel. Both directions name the same
 * seven snake_case keys, so a key renamed in one has to be renamed in the other, or a written
 * record can no longer be read back.
 */
#include "core/models/table/table_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

TableModel TableModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TableModel");
  TableModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.number = r.integer("number");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object TableModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .integer("number", number)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
