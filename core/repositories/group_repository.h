/*
 * Gives groups the generic entity repository and adds one query, which narrows the store to the
 * active groups of one tenant.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/people/group_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class GroupRepository : public BaseRepository<GroupModel> {
 public:
  explicit GroupRepository(EntityStore<GroupModel>& store)
      : BaseRepository(store, "GroupRepository") {}

  std::vector<Ptr> getActive(std::string_view tenantId) const;
};

}  // namespace pdv
