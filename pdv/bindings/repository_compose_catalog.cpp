/*
 * Answers the configurators' reads straight from the repositories and wraps the results in tasks
 * that are already finished. Shared records are copied into optionals or vectors before they
 * leave; a missing record becomes nullopt.
 */
#include "pdv/bindings/repository_compose_catalog.h"

namespace pdv {

namespace {

// The copy is taken right away, so later changes to the shared record do not show in the result. A
// null pointer means "not found".
template <class T>
Task<std::optional<T>> readyCopyOf(const std::shared_ptr<T>& record) {
  return ready(record ? std::optional<T>(*record) : std::nullopt);
}

}  // namespace

Task<std::optional<IngredientModel>> RepositoryComposeCatalog::ingredientById(std::string id) {
  return readyCopyOf(sources_.ingredients->getById(id));
}

Task<std::optional<GridModel>> RepositoryComposeCatalog::gridById(std::string id) {
  return readyCopyOf(sources_.grids->getById(id));
}

Task<std::optional<CategoryModel>> RepositoryComposeCatalog::categoryById(std::string id) {
  return readyCopyOf(sources_.categories->getById(id));
}

Task<std::vector<ComplementModel>> RepositoryComposeCatalog::complementsByCategory(
    std::string tenantId, std::string categoryId) {
  std::vector<ComplementModel> out;
  // Each pointer is dereferenced unchecked, so the repository must not list null entries. No match
  // gives an empty vector, and the repository's order is kept.
  for (const std::shared_ptr<ComplementModel>& complement :
       sources_.complements->getByCategory(tenantId, categoryId)) {
    out.push_back(*complement);
  }
  return ready(std::move(out));
}

Task<std::optional<ComboModel>> RepositoryComposeCatalog::comboById(std::string id) {
  return readyCopyOf(sources_.combos->getById(id));
}

Task<std::optional<DividerModel>> RepositoryComposeCatalog::dividerById(std::string id) {
  return readyCopyOf(sources_.dividers->getById(id));
}

Task<std::optional<ProductModel>> RepositoryComposeCatalog::productByIdForStore(
    std::string id, std::string storeId) {
  // No readyCopyOf here: the repository's result goes into the task directly.
  return ready(sources_.products->getByIdForStore(id, storeId));
}

bool RepositoryComposeCatalog::isScheduleGroupOpenNow(
    const std::optional<std::string>& scheduleGroupId) {
  return sources_.scheduleGroups->isOpenNow(scheduleGroupId);
}

}  // namespace pdv
