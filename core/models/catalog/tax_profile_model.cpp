/*
 * Maps a tax profile between JSON and its struct, key by key and in the same order in both
 * directions. Codes are handled as texts and rates as integers, with no arithmetic and no
 * cross-check between fields here. The two methods share nothing but the key literals, so a key
 * changed in one must change in the other, or a written profile no longer reads back into the same
 * field.
 */
#include "core/models/catalog/tax_profile_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

TaxProfileModel TaxProfileModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TaxProfileModel");
  TaxProfileModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.ncm = r.text("ncm");
  out.cfop = r.text("cfop");
  out.origin = r.text("origin");
  // From here to cbs_reduction_bps the fields are std::optional, so the struct can tell a rate
  // that was not given from a rate of zero.
  out.icmsCst = r.optText("icms_cst");
  out.icmsAliquotBps = r.optInteger("icms_aliquot_bps");
  out.reductionBps = r.optInteger("reduction_bps");
  out.pisCofinsCst = r.optText("pis_cofins_cst");
  out.pisAliquotBps = r.optInteger("pis_aliquot_bps");
  out.cofinsAliquotBps = r.optInteger("cofins_aliquot_bps");
  out.ibptFederalBps = r.optInteger("ibpt_federal_bps");
  out.ibptStateBps = r.optInteger("ibpt_state_bps");
  out.cest = r.optText("cest");
  out.cst = r.optText("cst");
  out.cClassTrib = r.optText("c_class_trib");
  out.ibsUfsAliquotBps = r.optInteger("ibs_ufs_aliquot_bps");
  out.ibsUfsReductionBps = r.optInteger("ibs_ufs_reduction_bps");
  out.ibsMunsAliquotBps = r.optInteger("ibs_muns_aliquot_bps");
  out.ibsMunsReductionBps = r.optInteger("ibs_muns_reduction_bps");
  out.cbsAliquotBps = r.optInteger("cbs_aliquot_bps");
  out.cbsReductionBps = r.optInteger("cbs_reduction_bps");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

// The position of each call matters: Boost.JSON objects keep insertion order, and the fiscal
// signer depends on the key order. A new field needs its place chosen here, not just appended.
boost::json::object TaxProfileModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("ncm", ncm)
      .text("cfop", cfop)
      .text("origin", origin)
      .text("icms_cst", icmsCst)
      .integer("icms_aliquot_bps", icmsAliquotBps)
      .integer("reduction_bps", reductionBps)
      .text("pis_cofins_cst", pisCofinsCst)
      .integer("pis_aliquot_bps", pisAliquotBps)
      .integer("cofins_aliquot_bps", cofinsAliquotBps)
      .integer("ibpt_federal_bps", ibptFederalBps)
      .integer("ibpt_state_bps", ibptStateBps)
      .text("cest", cest)
      .text("cst", cst)
      .text("c_class_trib", cClassTrib)
      .integer("ibs_ufs_aliquot_bps", ibsUfsAliquotBps)
      .integer("ibs_ufs_reduction_bps", ibsUfsReductionBps)
      .integer("ibs_muns_aliquot_bps", ibsMunsAliquotBps)
      .integer("ibs_muns_reduction_bps", ibsMunsReductionBps)
      .integer("cbs_aliquot_bps", cbsAliquotBps)
      .integer("cbs_reduction_bps", cbsReductionBps)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
