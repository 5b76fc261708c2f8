/*
 * Reads and writes the fiscal block of a store, and derives a masked copy for display from the
 * plain one.
 */
#include "core/models/store/store_fiscal.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StoreFiscal StoreFiscal::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreFiscal");
  StoreFiscal out;
  out.regime = r.text("regime");
  out.cnpj = r.optText("cnpj");
  out.ie = r.optText("ie");
  // The fallback has to stay "none", as in the header: issuesNotes() is true for any other text,
  // so a different fallback would turn notes on.
  out.noteType = r.textOr("note_type", "none");
  out.autoSendXmlToAccounting = r.boolean("auto_send_xml_to_accounting");
  out.accountingEmail = r.optText("accounting_email");
  out.defaultTaxProfileId = r.optText("default_tax_profile_id");
  out.nfce = r.record<StoreNfce>("nfce");
  return out;
}

boost::json::object StoreFiscal::toJson() const {
  return RecordWriter()
      .text("regime", regime)
      .text("cnpj", cnpj)
      .text("ie", ie)
      .text("note_type", noteType)
      .boolean("auto_send_xml_to_accounting", autoSendXmlToAccounting)
      .text("accounting_email", accountingEmail)
      .text("default_tax_profile_id", defaultTaxProfileId)
      .record("nfce", nfce)
      .take();
}

boost::json::object StoreFiscal::toDisplayJson() const {
  boost::json::object json = toJson();
  // toJson has just written the codes in plain text; this replaces the whole nfce object with its
  // masked form before the result leaves the method.
  json["nfce"] = nfce.toDisplayJson();
  return json;
}

}  // namespace pdv
