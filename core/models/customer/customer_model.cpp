/*
 * Maps a customer record to and from JSON, one key per member, and leaves the addresses to their
 * own type in both directions. The reader and the writer each name the keys separately, so a new
 * member needs a line in both or it is lost when a record is read and saved.
 */
#include "core/models/customer/customer_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CustomerModel CustomerModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CustomerModel");
  CustomerModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.salesChannel = r.text("sales_channel");
  out.name = r.text("name");
  out.phone = r.optText("phone");
  out.email = r.optText("email");
  out.document = r.optText("document");
  out.externalCode = r.optText("external_code");
  out.whatsappLid = r.optText("whatsapp_lid");
  out.facebookId = r.optText("facebook_id");
  out.googleId = r.optText("google_id");
  out.addresses = r.recordsOr<CustomerAddress>("addresses");
  // The fallback equals the member's default, so a record without the flag counts as active, like
  // one built in code.
  out.isActive = r.booleanOr("is_active", true);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

// An address that arrived with flat coordinates leaves with a "location" point instead, so the
// result can differ in shape from the JSON that was read.
boost::json::object CustomerModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("sales_channel", salesChannel)
      .text("name", name)
      .text("phone", phone)
      .text("email", email)
      .text("document", document)
      .text("external_code", externalCode)
      .text("whatsapp_lid", whatsappLid)
      .text("facebook_id", facebookId)
      .text("google_id", googleId)
      .records("addresses", addresses)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
