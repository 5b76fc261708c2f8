/*
 * Adds a position-sorted listing of a tenant's active categories to the base repository; the
 * results are shared pointers to records, not model copies.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/catalog/category_model.h"
#include "core/repositories/base_repository.h"

namespace pdv {

class CategoryRepository : public BaseRepository<CategoryModel> {
 public:
  explicit CategoryRepository(EntityStore<CategoryModel>& store)
      : BaseRepository(store, "CategoryRepository") {}

  // Active categories of the tenant by position.
  std::vector<Ptr> getActiveSorted(std::string_view tenantId) const;
};

}  // namespace pdv
