#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/utc_time.h"

namespace pdv {

// One grant: a user's access to a tenant and some of its stores, through
// access groups (resource "permissions").
struct PermissionModel {
  std::string id;
  std::string userId;
  std::optional<std::string> partnerId;
  std::optional<std::string> tenantId;
  std::vector<std::string> storeIds;
  std::vector<std::string> groupIds;  // in the order shown
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static PermissionModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Grants without a tenant (or with an empty one) open no workspace.
  bool opensWorkspace() const { return isActive && tenantId && !tenantId->empty(); }
};

}  // namespace pdv
