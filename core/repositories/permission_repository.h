/*
 * Declares the permission queries on top of the shared base repository, which holds the store they
 * read.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/people/permission_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class PermissionRepository : public BaseRepository<PermissionModel> {
 public:
  explicit PermissionRepository(EntityStore<PermissionModel>& store)
      : BaseRepository(store, "PermissionRepository") {}

  // Null when nothing matches; with several matches, the first in store order.
  Ptr getActiveByUserAndTenant(std::string_view userId, std::string_view tenantId) const;
  std::vector<Ptr> getActiveByUserId(std::string_view userId) const;
};

}  // namespace pdv
