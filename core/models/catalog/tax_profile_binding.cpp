/*
 * Converts a binding between JSON and its struct with the same two keys both ways; the store may
 * be absent, while the profile id is read as a plain text.
 */
#include "core/models/catalog/tax_profile_binding.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

TaxProfileBinding TaxProfileBinding::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TaxProfileBinding");
  TaxProfileBinding out;
  out.storeId = r.optText("store_id");
  out.taxProfileId = r.text("tax_profile_id");
  return out;
}

boost::json::object TaxProfileBinding::toJson() const {
  return RecordWriter().text("store_id", storeId).text("tax_profile_id", taxProfileId).take();
}

}  // namespace pdv
