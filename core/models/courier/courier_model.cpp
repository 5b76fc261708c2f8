/*
 * Maps a courier between JSON and its struct with the same keys in both directions.
 * CourierModel::copy() runs toJson and then fromJson, so a field left out of either one is lost
 * from copies too.
 */
#include "core/models/courier/courier_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CourierModel CourierModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CourierModel");
  CourierModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.name = r.text("name");
  out.phone = r.optText("phone");
  // Kept optional so that a courier without a payout percentage differs from one whose percentage
  // is zero.
  out.payoutPercentBps = r.optInteger("payout_percent_bps");
  out.accountId = r.optText("account_id");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object CourierModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("name", name)
      .text("phone", phone)
      .integer("payout_percent_bps", payoutPercentBps)
      .text("account_id", accountId)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
