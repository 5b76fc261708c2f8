#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/models/catalog/product_model.h"
#include "core/repositories/base_repository.h"
#include "core/repositories/schedule_group_repository.h"

namespace pdv {

class ProductRepository : public BaseRepository<ProductModel> {
 public:
  ProductRepository(EntityStore<ProductModel>& store,
                    std::shared_ptr<ScheduleGroupRepository> scheduleGroups)
      : BaseRepository(store, "ProductRepository"), scheduleGroups_(std::move(scheduleGroups)) {}

  // Active products of the tenant offered in the store now, sorted by
  // position (absent counts as 0), each in the store view (its variations
  // keep every store's rows). Copies: the stored products are untouched.
  std::vector<ProductModel> getByStore(std::string_view tenantId, std::string_view storeId,
                                       std::optional<UtcTime> now = std::nullopt) const;
  // The product and its variations in the store view; no other checks.
  std::optional<ProductModel> getByIdForStore(std::string_view id, std::string_view storeId) const;

 private:
  std::shared_ptr<ScheduleGroupRepository> scheduleGroups_;
};

}  // namespace pdv
