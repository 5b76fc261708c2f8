#pragma once
// The catalog reads the configurators need, behind one narrow seam: the
// application binds it to the data store's repositories, tests and the probe
// to records held in memory. The pure rules never see it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"

namespace pdv {

class ComposeCatalog {
 public:
  virtual ~ComposeCatalog() = default;

  // Nothing when the record is unknown.
  virtual Task<std::optional<IngredientModel>> ingredientById(std::string id) = 0;
  virtual Task<std::optional<GridModel>> gridById(std::string id) = 0;
  virtual Task<std::optional<CategoryModel>> categoryById(std::string id) = 0;
  // Active complements of the tenant offered for the category.
  virtual Task<std::vector<ComplementModel>> complementsByCategory(std::string tenantId,
                                                                   std::string categoryId) = 0;
  virtual Task<std::optional<ComboModel>> comboById(std::string id) = 0;
  virtual Task<std::optional<DividerModel>> dividerById(std::string id) = 0;
  // The product with its own and its variations' sale rows reduced to the
  // store.
  virtual Task<std::optional<ProductModel>> productByIdForStore(std::string id,
                                                                std::string storeId) = 0;
  // Whether a schedule group is open now; an empty or unknown id is open.
  virtual bool isScheduleGroupOpenNow(const std::optional<std::string>& scheduleGroupId) = 0;
};

inline const Provider<std::shared_ptr<ComposeCatalog>> composeCatalogProvider =
    Provider<std::shared_ptr<ComposeCatalog>>::mustOverride("composeCatalogProvider");

}  // namespace pdv
