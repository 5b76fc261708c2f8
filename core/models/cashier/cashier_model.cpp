#include "core/models/cashier/cashier_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CashierModel CashierModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CashierModel");
  CashierModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.userId = r.text("user_id");
  out.userName = r.optText("user_name");
  out.openAmountCents = r.integer("open_amount_cents");
  out.openDate = r.dateTime("open_date");
  out.closeAmountCents = r.optInteger("close_amount_cents");
  out.closeDate = r.optDateTime("close_date");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object CashierModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("user_id", userId)
      .text("user_name", userName)
      .integer("open_amount_cents", openAmountCents)
      .dateTime("open_date", openDate)
      .integer("close_amount_cents", closeAmountCents)
      .dateTime("close_date", closeDate)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
