/*
 * Maps the nested tax data of an order to and from JSON without computing or checking a rate.
 * OrderTaxation reads its flat keys itself and hands the ibs and cbs objects to their own types;
 * ibs in turn hands uf and mun on. The innermost blocks share one reader and one writer in
 * OrderTaxationRate, so a new rate key has to be added to both of those.
 */
#include "core/models/order/order_taxation.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

boost::json::object OrderTaxationRate::toJson() const {
  return RecordWriter().real("aliquot", aliquot).real("reduction", reduction).take();
}

// Fills the base part of a derived block through a base reference, so the three fromJson methods
// differ just in the type they build and the record name they hand to the reader.
void OrderTaxationRate::readInto(OrderTaxationRate& out, const boost::json::object& json,
                                 std::string_view recordType) {
  RecordReader r(json, recordType);
  out.aliquot = r.optReal("aliquot");
  out.reduction = r.optReal("reduction");
}

OrderTaxationIbsUf OrderTaxationIbsUf::fromJson(const boost::json::object& json) {
  OrderTaxationIbsUf out;
  readInto(out, json, "OrderTaxationIbsUf");
  return out;
}

OrderTaxationIbsMun OrderTaxationIbsMun::fromJson(const boost::json::object& json) {
  OrderTaxationIbsMun out;
  readInto(out, json, "OrderTaxationIbsMun");
  return out;
}

OrderTaxationCbs OrderTaxationCbs::fromJson(const boost::json::object& json) {
  OrderTaxationCbs out;
  readInto(out, json, "OrderTaxationCbs");
  return out;
}

OrderTaxationIbs OrderTaxationIbs::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderTaxationIbs");
  OrderTaxationIbs out;
  out.uf = r.optRecord<OrderTaxationIbsUf>("uf");
  out.mun = r.optRecord<OrderTaxationIbsMun>("mun");
  return out;
}

// Each part is written only when it is present, so a block with neither uf nor mun adds no keys.
boost::json::object OrderTaxationIbs::toJson() const {
  RecordWriter w;
  if (uf) {
    w.value("uf", uf->toJson());
  }
  if (mun) {
    w.value("mun", mun->toJson());
  }
  return w.take();
}

OrderTaxation OrderTaxation::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderTaxation");
  OrderTaxation out;
  out.ncm = r.optText("ncm");
  out.ibptFederal = r.optReal("ibpt_federal");
  out.ibptState = r.optReal("ibpt_state");
  out.cest = r.optText("cest");
  out.cfop = r.optText("cfop");
  out.origin = r.optText("origin");
  out.icmsCst = r.optText("icms_cst");
  out.icmsAliquot = r.optReal("icms_aliquot");
  // The top-level reduction, separate from the reduction inside the uf, mun and cbs blocks.
  out.reduction = r.optReal("reduction");
  out.pisCofinsCst = r.optText("pis_cofins_cst");
  out.pisAliquot = r.optReal("pis_aliquot");
  out.cofinsAliquot = r.optReal("cofins_aliquot");
  out.cst = r.optText("cst");
  out.cClassTrib = r.optText("c_class_trib");
  out.ibs = r.optRecord<OrderTaxationIbs>("ibs");
  out.cbs = r.optRecord<OrderTaxationCbs>("cbs");
  return out;
}

boost::json::object OrderTaxation::toJson() const {
  // The writer is a named variable because cbs is added conditionally after the chain; take() has
  // to come last, once every key is in.
  RecordWriter w;
  w.text("ncm", ncm)
      .real("ibpt_federal", ibptFederal)
      .real("ibpt_state", ibptState)
      .text("cest", cest)
      .text("cfop", cfop)
      .text("origin", origin)
      .text("icms_cst", icmsCst)
      .real("icms_aliquot", icmsAliquot)
      .real("reduction", reduction)
      .text("pis_cofins_cst", pisCofinsCst)
      .real("pis_aliquot", pisAliquot)
      .real("cofins_aliquot", cofinsAliquot)
      .text("cst", cst)
      .text("c_class_trib", cClassTrib)
      .record("ibs", ibs);
  // Tests whether the block exists, not whether it has rates: a cbs block with both rates empty
  // still gets its key. The toJson called is the one inherited from OrderTaxationRate.
  if (cbs) {
    w.value("cbs", cbs->toJson());
  }
  return w.take();
}

}  // namespace pdv
