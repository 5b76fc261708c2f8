#include "core/models/catalog/freight_availability.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightAvailability FreightAvailability::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightAvailability");
  FreightAvailability out;
  out.id = r.text("id");
  out.storeId = r.text("store_id");
  out.salesChannels = r.texts("sales_channels");
  out.isActive = r.boolean("is_active");
  return out;
}

boost::json::object FreightAvailability::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("store_id", storeId)
      .texts("sales_channels", salesChannels)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
