/*
 * Maps a fiscal document to and from JSON and answers what its status means for its number. The
 * three status methods build on each other: being settled is defined through being open, and the
 * retry rule starts from being settled. They depend on the status text and the rejection code
 * alone, not on dates or the access key.
 */
#include "core/models/fiscal/fiscal_document_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

FiscalDocumentModel FiscalDocumentModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "FiscalDocumentModel");
  FiscalDocumentModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.storeId = r.text("store_id");
  out.orderId = r.text("order_id");
  out.key = r.optText("key");
  out.originalKey = r.optText("original_key");
  out.nNf = r.integer("n_nf");
  // This code stays text while the number and the series are integers, so leading zeros survive a
  // read and a write.
  out.cNf = r.optText("c_nf");
  out.serie = r.integer("serie");
  out.issuedAt = r.optDateTime("issued_at");
  out.tpEmis = r.optInteger("tp_emis");
  out.url = r.optText("url");
  out.urlQrCode = r.optText("url_qr_code");
  out.protocol = r.optText("protocol");
  out.authorizedAt = r.optDateTime("authorized_at");
  out.complement = r.optText("complement");
  out.vTotTribCents = r.optInteger("v_tot_trib_cents");
  out.typeFreight = r.optInteger("type_freight");
  out.typeService = r.optInteger("type_service");
  out.typePaymentFee = r.optInteger("type_payment_fee");
  out.canceledAt = r.optDateTime("canceled_at");
  out.xmlPath = r.optText("xml_path");
  out.statusCurrent = r.text("status_current");
  out.cStat = r.optInteger("c_stat");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object FiscalDocumentModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("store_id", storeId)
      .text("order_id", orderId)
      .text("key", key)
      .text("original_key", originalKey)
      .integer("n_nf", nNf)
      .text("c_nf", cNf)
      .integer("serie", serie)
      .dateTime("issued_at", issuedAt)
      .integer("tp_emis", tpEmis)
      .text("url", url)
      .text("url_qr_code", urlQrCode)
      .text("protocol", protocol)
      .dateTime("authorized_at", authorizedAt)
      .text("complement", complement)
      .integer("v_tot_trib_cents", vTotTribCents)
      .integer("type_freight", typeFreight)
      .integer("type_service", typeService)
      .integer("type_payment_fee", typePaymentFee)
      .dateTime("canceled_at", canceledAt)
      .text("xml_path", xmlPath)
      .text("status_current", statusCurrent)
      .integer("c_stat", cStat)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

bool FiscalDocumentModel::isOpen() const {
  // The match is exact, including case: "Pending" would not count as open.
  return statusCurrent == "pending" || statusCurrent == "unknown";
}

bool FiscalDocumentModel::isSettled() const {
  // Any status other than the three named texts lands here as settled, an empty or unfamiliar one
  // included. An unexpected status therefore keeps the number from being used again.
  return !isOpen() && statusCurrent != "rejected";
}

bool FiscalDocumentModel::allowsRetryOnSameNumber() const {
  // Past this test the status can only be "pending", "unknown" or "rejected".
  if (isSettled()) {
    return false;
  }
  // A rejection with code 539 refuses the number; one with another code, or with none, allows it,
  // since an empty optional never equals the constant. A pending document allows it whatever its
  // code, because the status has to match too.
  return !(statusCurrent == "rejected" && cStat == kDuplicateNumberStatus);
}

}  // namespace pdv
