/*
 * Maps access groups to and from JSON and decides whether an action must be confirmed with the
 * manager PIN. The decision runs from a grant to its groups through groupsOfGrant, then asks each
 * group through requiresPinFor until one says yes.
 */
#include "core/models/people/group_model.h"

#include <algorithm>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/models/people/permission_model.h"

namespace pdv {

GroupModel GroupModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "GroupModel");
  GroupModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.apps = r.textsOr("apps");
  out.roles = r.textsOr("roles");
  out.confirmable = r.textsOr("confirmable");
  // A missing flag falls back to no PIN set and, on the next line, to an active group, matching
  // the member defaults.
  out.pinSet = r.booleanOr("pin_set", false);
  out.isActive = r.booleanOr("is_active", true);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object GroupModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .texts("apps", apps)
      .texts("roles", roles)
      .texts("confirmable", confirmable)
      .boolean("pin_set", pinSet)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

// All three conditions must hold: a group that lists the key but has no PIN set asks for nothing.
// The key is compared exactly, case included.
bool GroupModel::requiresPinFor(std::string_view permissionKey) const {
  return isActive && pinSet &&
         std::find(confirmable.begin(), confirmable.end(), permissionKey) != confirmable.end();
}

// The pointers refer to elements of `groups`, so the result is valid only while that vector lives
// and is not resized or reassigned. An id listed twice in the grant appears twice in the result.
std::vector<const GroupModel*> groupsOfGrant(const PermissionModel& grant,
                                             const std::vector<GroupModel>& groups,
                                             std::string_view tenantId) {
  std::vector<const GroupModel*> out;
  for (const std::string& groupId : grant.groupIds) {
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const GroupModel& g) {
      // The tenant is compared as well as the id, so a group of another tenant is not picked up
      // through a grant that lists its id.
      return g.id == groupId && g.tenantId == tenantId && g.isActive;
    });
    if (found != groups.end()) {
      out.push_back(&*found);
    }
  }
  return out;
}

bool actionNeedsManagerPin(const PermissionModel* grant, const std::vector<GroupModel>& groups,
                           std::string_view tenantId, std::string_view permissionKey) {
  // The null test has to come first, since the grant is dereferenced after it. An inactive grant
  // is treated like no grant.
  if (grant == nullptr || !grant->isActive) {
    return false;
  }
  const auto mine = groupsOfGrant(*grant, groups, tenantId);
  // One group is enough. If two groups list the key and only the second has pinSet, the answer is
  // true; with no matching groups it is false.
  return std::any_of(mine.begin(), mine.end(),
                     [&](const GroupModel* g) { return g->requiresPinFor(permissionKey); });
}

}  // namespace pdv
