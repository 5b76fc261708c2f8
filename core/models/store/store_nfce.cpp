/*
 * Converts the NFC-e block and its nested certificate, rate and technical responsible records
 * between JSON and structs. toJson writes the CSC and CSRT in plain text, since it also feeds the
 * storage form, where StoreModel seals them afterwards. The toDisplayJson pair starts from that
 * plain output and overwrites the codes, with StoreNfce delegating the nested CSRT to the record
 * that owns it.
 */
#include "core/models/store/store_nfce.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StoreNfceCert StoreNfceCert::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreNfceCert");
  StoreNfceCert out;
  out.filename = r.optText("filename");
  out.serial = r.optText("serial");
  out.expiresAt = r.optDateTime("expires_at");
  return out;
}

boost::json::object StoreNfceCert::toJson() const {
  return RecordWriter()
      .text("filename", filename)
      .text("serial", serial)
      .dateTime("expires_at", expiresAt)
      .take();
}

StoreNfceRate StoreNfceRate::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreNfceRate");
  StoreNfceRate out;
  // All three members are optional, so an empty object still reads as a rate with nothing set.
  out.kind = r.optInteger("kind");
  out.ncm = r.optText("ncm");
  out.cfop = r.optInteger("cfop");
  return out;
}

boost::json::object StoreNfceRate::toJson() const {
  return RecordWriter().integer("kind", kind).text("ncm", ncm).integer("cfop", cfop).take();
}

StoreNfceTechResponsible StoreNfceTechResponsible::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreNfceTechResponsible");
  StoreNfceTechResponsible out;
  out.enable = r.boolean("enable");
  out.cnpj = r.optText("cnpj");
  out.contact = r.optText("contact");
  out.email = r.optText("email");
  out.phone = r.optText("phone");
  // Text is taken as it comes; when the store is read from a saved copy, StoreModel has already
  // opened or removed the sealed value.
  out.csrt = r.optText("csrt");
  out.idCsrt = r.optText("id_csrt");
  return out;
}

boost::json::object StoreNfceTechResponsible::toJson() const {
  return RecordWriter()
      .boolean("enable", enable)
      .text("cnpj", cnpj)
      .text("contact", contact)
      .text("email", email)
      .text("phone", phone)
      .text("csrt", csrt)
      .text("id_csrt", idCsrt)
      .take();
}

StoreNfce StoreNfce::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreNfce");
  StoreNfce out;
  out.environment = r.optText("environment");
  out.version = r.optText("version");
  out.qrCodeVersion = r.optText("qr_code_version");
  out.cIdToken = r.optText("c_id_token");
  out.csc = r.optText("csc");
  out.enableNewTaxations = r.optBoolean("enable_new_taxations");
  // cert, freight and paymentFee are plain members and read as required records, while service and
  // techResponsible may be absent and stay empty.
  out.cert = r.record<StoreNfceCert>("cert");
  out.freight = r.record<StoreNfceRate>("freight");
  out.service = r.optRecord<StoreNfceRate>("service");
  out.paymentFee = r.record<StoreNfceRate>("payment_fee");
  out.techResponsible = r.optRecord<StoreNfceTechResponsible>("tech_responsible");
  return out;
}

// The keys "csc", "tech_responsible" and "csrt" are also spelled in the secret paths of StoreModel
// and in the display methods below; rename them everywhere at once, or the codes are neither
// sealed nor masked.
boost::json::object StoreNfce::toJson() const {
  return RecordWriter()
      .text("environment", environment)
      .text("version", version)
      .text("qr_code_version", qrCodeVersion)
      .text("c_id_token", cIdToken)
      .text("csc", csc)
      .boolean("enable_new_taxations", enableNewTaxations)
      .record("cert", cert)
      .record("freight", freight)
      .record("service", service)
      .record("payment_fee", paymentFee)
      .record("tech_responsible", techResponsible)
      .take();
}

boost::json::object StoreNfceTechResponsible::toDisplayJson() const {
  boost::json::object json = toJson();
  // Only a code that is set gets the mask, so a viewer can still tell whether the store has one.
  // The mask has a fixed length and does not reveal that of the code.
  if (csrt) {
    json["csrt"] = kMaskedSecret;
  }
  return json;
}

boost::json::object StoreNfce::toDisplayJson() const {
  boost::json::object json = toJson();
  if (csc) {
    json["csc"] = kMaskedSecret;
  }
  // The nested record was written in plain text by toJson, so it has to be replaced as a whole;
  // masking csc alone would leave the CSRT readable.
  if (techResponsible) {
    json["tech_responsible"] = techResponsible->toDisplayJson();
  }
  return json;
}

}  // namespace pdv
