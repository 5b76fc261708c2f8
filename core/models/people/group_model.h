#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

struct PermissionModel;

// An access group of a tenant (resource "groups"): the permission keys and
// applications it grants and which of those keys need the manager PIN.
struct GroupModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::vector<std::string> apps;
  std::vector<std::string> roles;
  std::vector<std::string> confirmable;
  bool pinSet = false;
  bool isActive = true;
  UtcTime createdAt;
  UtcTime updatedAt;

  static GroupModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // This group asks for the manager PIN before the action with this key.
  bool requiresPinFor(std::string_view permissionKey) const;
};

// The active groups of `tenantId` that the grant lists, in the grant's order;
// ids without a known group are skipped.
std::vector<const GroupModel*> groupsOfGrant(const PermissionModel& grant,
                                             const std::vector<GroupModel>& groups,
                                             std::string_view tenantId);

// An action needs the manager PIN when any of the user's groups in the tenant
// asks for it. No grant means no PIN.
bool actionNeedsManagerPin(const PermissionModel* grant, const std::vector<GroupModel>& groups,
                           std::string_view tenantId, std::string_view permissionKey);

}  // namespace pdv
