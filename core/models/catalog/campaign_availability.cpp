#include "core/models/catalog/campaign_availability.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CampaignAvailability CampaignAvailability::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CampaignAvailability");
  CampaignAvailability out;
  out.id = r.text("id");
  out.storeId = r.text("store_id");
  out.channels = r.texts("channels");
  out.isActive = r.boolean("is_active");
  return out;
}

boost::json::object CampaignAvailability::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("store_id", storeId)
      .texts("channels", channels)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
