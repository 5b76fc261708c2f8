#include "core/models/catalog/campaign_discount_config.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CampaignDiscountConfig CampaignDiscountConfig::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CampaignDiscountConfig");
  CampaignDiscountConfig out;
  out.kind = r.text("kind");
  out.fullDiscountBps = r.optInteger("full_discount_bps");
  out.items = r.optRecords<CampaignItem>("items");
  return out;
}

boost::json::object CampaignDiscountConfig::toJson() const {
  return RecordWriter()
      .text("kind", kind)
      .integer("full_discount_bps", fullDiscountBps)
      .records("items", items)
      .take();
}

}  // namespace pdv
