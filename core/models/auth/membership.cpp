#include "core/models/auth/membership.h"

#include "core/models/json/record_reader.h"

namespace pdv {

Membership Membership::fromJson(const boost::json::object& json) {
  RecordReader r(json, "Membership");
  Membership out;
  out.permissionId = r.textOr("permission_id", "");
  (void)r.optText("kind");
  out.tenantId = r.optText("tenant_id");
  out.tenantName = r.optText("tenant_name");
  (void)r.optText("partner_id");
  (void)r.optText("partner_name");
  (void)r.optTexts("roles");
  return out;
}

boost::json::object Membership::describe() const {
  boost::json::object out;
  out["permissionId"] = permissionId;
  out["tenantId"] = tenantId ? boost::json::value(*tenantId) : nullptr;
  out["tenantName"] = tenantName ? boost::json::value(*tenantName) : nullptr;
  return out;
}

}  // namespace pdv
