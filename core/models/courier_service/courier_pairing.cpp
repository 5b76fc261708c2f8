/*
 * Builds pairing records, with the account nested in them, from courier service JSON and renders
 * them for developers. Each fromJson wraps the object in a reader and fills a default-built record
 * key by key, while describe names fields after the members, so a described pairing carries
 * "storeId" where fromJson requires "store_id".
 */
#include "core/models/courier_service/courier_pairing.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierAccount CourierAccount::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierAccount out;
  out.id = r.requiredString("id");
  out.phone = r.requiredString("phone");
  out.name = r.textOrNone("name");
  return out;
}

boost::json::object CourierAccount::describe() const {
  return RecordDescription().field("id", id).field("phone", phone).field("name", name).take();
}

CourierPairing CourierPairing::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierPairing out;
  out.id = r.requiredString("id");
  out.storeId = r.requiredString("store_id");
  out.qrPayload = r.requiredString("qr_payload");
  out.expiresAt = r.requiredDate("expires_at");
  // Parsed through CourierAccount::fromJson. The optional lets a pairing exist with no account,
  // which describe then shows as null.
  out.account = r.nested<CourierAccount>("account");
  (void)r.optionalString("courier_id");
  out.status = CourierPairingStatus::parse(r.find("status"));
  return out;
}

boost::json::object CourierPairing::describe() const {
  return RecordDescription()
      .field("id", id)
      .field("storeId", storeId)
      .field("status", status)
      .field("qrPayload", qrPayload)
      .field("expiresAt", expiresAt)
      .field("account", account)
      .take();
}

}  // namespace pdv
