#include "core/models/catalog/freight_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FreightModel FreightModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FreightModel");
  FreightModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.standard = r.optRecord<FreightStandard>("standard");
  out.availabilityIds = r.texts("availability_ids");
  out.locationIds = r.texts("location_ids");
  out.placeIds = r.texts("place_ids");
  out.availabilities = r.records<FreightAvailability>("availabilities");
  out.locations = r.records<FreightLocation>("locations");
  out.places = r.records<FreightPlace>("places");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object FreightModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .record("standard", standard)
      .texts("availability_ids", availabilityIds)
      .texts("location_ids", locationIds)
      .texts("place_ids", placeIds)
      .records("availabilities", availabilities)
      .records("locations", locations)
      .records("places", places)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
