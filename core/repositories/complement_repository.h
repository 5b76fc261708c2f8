/*
 * Adds tenant-scoped complement lookups to the base repository.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/catalog/complement_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class ComplementRepository : public BaseRepository<ComplementModel> {
 public:
  explicit ComplementRepository(EntityStore<ComplementModel>& store)
      : BaseRepository(store, "ComplementRepository") {}

  std::vector<Ptr> getActive(std::string_view tenantId) const;
  // Narrows the getActive conditions by category, so an inactive complement is left out here as
  // well.
  std::vector<Ptr> getByCategory(std::string_view tenantId, std::string_view categoryId) const;
};

}  // namespace pdv
