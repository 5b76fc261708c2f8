#include "core/models/auth/tenant_summary.h"

#include "core/models/json/record_reader.h"

namespace pdv {

TenantSummary TenantSummary::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TenantSummary");
  TenantSummary out;
  out.id = r.textOr("id", "");
  out.name = r.textOr("name", "");
  return out;
}

boost::json::object TenantSummary::describe() const {
  boost::json::object out;
  out["id"] = id;
  out["name"] = name;
  return out;
}

}  // namespace pdv
