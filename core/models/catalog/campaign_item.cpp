#include "core/models/catalog/campaign_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CampaignItem CampaignItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CampaignItem");
  CampaignItem out;
  out.id = r.text("id");
  out.kind = r.text("kind");
  out.categoryId = r.optText("category_id");
  out.productId = r.optText("product_id");
  out.comboId = r.optText("combo_id");
  out.discountBps = r.integer("discount_bps");
  return out;
}

boost::json::object CampaignItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("kind", kind)
      .text("category_id", categoryId)
      .text("product_id", productId)
      .text("combo_id", comboId)
      .integer("discount_bps", discountBps)
      .take();
}

}  // namespace pdv
