#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/catalog/divider_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class DividerRepository : public BaseRepository<DividerModel> {
 public:
  explicit DividerRepository(EntityStore<DividerModel>& store)
      : BaseRepository(store, "DividerRepository") {}

  // Active dividers of the tenant with an item of one of the (grid id,
  // variation id) pairs.
  std::vector<Ptr> getCompatibleForProduct(
      const std::vector<std::pair<std::string, std::string>>& pairs,
      std::string_view tenantId) const;
};

}  // namespace pdv
