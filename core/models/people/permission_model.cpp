/*
 * Maps a user's grant to and from JSON, with the same keys in both directions. The group ids
 * stored here are what groupsOfGrant later resolves to groups.
 */
#include "core/models/people/permission_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PermissionModel PermissionModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PermissionModel");
  PermissionModel out;
  out.id = r.text("id");
  out.userId = r.text("user_id");
  out.partnerId = r.optText("partner_id");
  // May be empty: such a grant still loads, but opensWorkspace() returns false for it.
  out.tenantId = r.optText("tenant_id");
  out.storeIds = r.texts("store_ids");
  // The order matters, because groupsOfGrant returns the groups in this order.
  out.groupIds = r.texts("group_ids");
  // No fallback is given here, unlike GroupModel, which passes true for the same key.
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object PermissionModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("user_id", userId)
      .text("partner_id", partnerId)
      .text("tenant_id", tenantId)
      .texts("store_ids", storeIds)
      .texts("group_ids", groupIds)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
