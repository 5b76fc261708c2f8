/*
 * Declares the adapter between the compose catalog interface and eight repositories. The
 * repositories arrive together in one Sources value and are held for the adapter's lifetime; the
 * record reads go through tasks, while the schedule check answers directly.
 */
#pragma once
// The configurators' catalog reads, served by the data store's repositories.
// Every record handed out is a copy: the configurators keep what they read.

#include <memory>

#include "core/repositories/category_repository.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/grid_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "pdv/compose/compose_catalog.h"

namespace pdv {

class RepositoryComposeCatalog : public ComposeCatalog {
 public:
  // Named fields instead of eight constructor arguments, so pointers cannot be swapped by
  // position. Shared ownership keeps the repositories alive as long as the adapter; the methods
  // use them without a null check, so each one has to be set.
  struct Sources {
    std::shared_ptr<IngredientRepository> ingredients;
    std::shared_ptr<GridRepository> grids;
    std::shared_ptr<CategoryRepository> categories;
    std::shared_ptr<ComplementRepository> complements;
    std::shared_ptr<ComboRepository> combos;
    std::shared_ptr<DividerRepository> dividers;
    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<ScheduleGroupRepository> scheduleGroups;
  };

  explicit RepositoryComposeCatalog(Sources sources) : sources_(std::move(sources)) {}

  Task<std::optional<IngredientModel>> ingredientById(std::string id) override;
  Task<std::optional<GridModel>> gridById(std::string id) override;
  Task<std::optional<CategoryModel>> categoryById(std::string id) override;
  // Scoped by tenant as well as category, unlike the lookups by id.
  Task<std::vector<ComplementModel>> complementsByCategory(std::string tenantId,
                                                           std::string categoryId) override;
  Task<std::optional<ComboModel>> comboById(std::string id) override;
  Task<std::optional<DividerModel>> dividerById(std::string id) override;
  // The store id is part of the lookup, so the answer may differ from one store to another.
  Task<std::optional<ProductModel>> productByIdForStore(std::string id,
                                                        std::string storeId) override;
  // Synchronous, so it can be asked in the middle of a calculation; a missing id is passed on for
  // the repository to judge.
  bool isScheduleGroupOpenNow(const std::optional<std::string>& scheduleGroupId) override;

 private:
  Sources sources_;
};

}  // namespace pdv
