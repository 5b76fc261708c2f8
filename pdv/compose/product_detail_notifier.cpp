/*
 * Holds the configurator state of one product and runs the catalog reads behind it. A choice
 * passes the current state to ProductDetailChoices and publishes the result with setState. The
 * first build queues a preload of the group ingredients, the category and the available
 * complements; preloadIngredients also reads the chosen variation's compositions and grid.
 * Ingredients, grids and the category are cached in members outside the state, and buildOrderItem
 * takes them from there without starting a read.
 */
#include "pdv/compose/product_detail_notifier.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "core/providers/core_providers.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/compose/product_detail_choices.h"
#include "pdv/compose/product_line_builder.h"

namespace pdv {

// The product must not be null: its id and category id are read later without a check.
ProductDetailNotifier::ProductDetailNotifier(std::shared_ptr<const ProductModel> product)
    : product_(std::move(product)) {}

ProductDetailState ProductDetailNotifier::build(Ref& ref) {
  ProductDetailState initial(product_, ref.read(activeStoreIdProvider));
  // The flag is a member, so a later build returns a fresh initial state without queuing a second
  // preload.
  if (!preloadQueued_) {
    preloadQueued_ = true;
    preloadInitialData().detach();
  }
  return initial;
}

std::string ProductDetailNotifier::ingredientName(
    const std::string& id, const std::optional<IngredientModel>& ingredient) const {
  // A cached entry may itself be empty, when the catalog had no such ingredient. For the name that
  // is the same as not being cached: unless the embedded ingredient has a name, the text for an
  // unavailable item is used.
  const auto cached = ingredients_.find(id);
  return ProductDetailChoices::ingredientName(
      ingredient, cached != ingredients_.end() ? cached->second : std::nullopt);
}

// --- Choices -----------------------------------------------------------------

void ProductDetailNotifier::setVariation(std::optional<ProductVariation> variation) {
  // The state must be replaced before the load starts, because the load reads the selected
  // variation to decide whether complements are enabled.
  setState(ProductDetailChoices::setVariation(state(), std::move(variation)));
  startComplementLoad();
}

void ProductDetailNotifier::setQuantity(double quantity) {
  setState(ProductDetailChoices::setQuantity(state(), quantity));
}

void ProductDetailNotifier::setObservation(std::optional<std::string> text) {
  setState(ProductDetailChoices::setObservation(state(), std::move(text)));
}

void ProductDetailNotifier::selectQuestionAnswer(const std::string& questionId,
                                                 std::optional<std::string> optionId) {
  setState(ProductDetailChoices::selectQuestionAnswer(state(), questionId, std::move(optionId)));
}

void ProductDetailNotifier::toggleCompositionKept(const std::string& ingredientId) {
  setState(ProductDetailChoices::toggleCompositionKept(state(), ingredientId));
}

bool ProductDetailNotifier::isCompositionKept(const std::string& ingredientId) const {
  return ProductDetailChoices::isCompositionKept(state(), ingredientId);
}

void ProductDetailNotifier::incrementCompositionGroupedItem(const std::string& groupId,
                                                            const CompositionGroupItem& item,
                                                            std::int64_t groupLimit) {
  // The lookup captures this, and the choice function calls it only before returning, so it does
  // not outlive the notifier's own call.
  const IngredientNameLookup names = [this](const std::string& id,
                                            const std::optional<IngredientModel>& ingredient) {
    return ingredientName(id, ingredient);
  };
  setState(ProductDetailChoices::incrementCompositionGroupedItem(state(), groupId, item, groupLimit,
                                                                 names));
}

void ProductDetailNotifier::decrementCompositionGroupedItem(const std::string& groupId,
                                                            const std::string& ingredientId) {
  setState(ProductDetailChoices::decrementCompositionGroupedItem(state(), groupId, ingredientId));
}

void ProductDetailNotifier::toggleCompositionGroupedItem(const std::string& groupId,
                                                         const CompositionGroupItem& item,
                                                         std::int64_t groupLimit) {
  const IngredientNameLookup names = [this](const std::string& id,
                                            const std::optional<IngredientModel>& ingredient) {
    return ingredientName(id, ingredient);
  };
  setState(ProductDetailChoices::toggleCompositionGroupedItem(state(), groupId, item, groupLimit,
                                                              names));
}

void ProductDetailNotifier::setCompositionGroupedQuantities(
    const std::string& groupId,
    const std::vector<std::pair<std::string, std::int64_t>>& quantities) {
  const IngredientNameLookup names = [this](const std::string& id,
                                            const std::optional<IngredientModel>& ingredient) {
    return ingredientName(id, ingredient);
  };
  setState(
      ProductDetailChoices::setCompositionGroupedQuantities(state(), groupId, quantities, names));
}

std::int64_t ProductDetailNotifier::getGroupTotalQuantity(const std::string& groupId) const {
  return ProductDetailChoices::getGroupTotalQuantity(state(), groupId);
}

std::int64_t ProductDetailNotifier::getItemQuantity(const std::string& groupId,
                                                    const std::string& ingredientId) const {
  return ProductDetailChoices::getItemQuantity(state(), groupId, ingredientId);
}

void ProductDetailNotifier::incrementProductComplement(const ComplementModel& complement) {
  setState(ProductDetailChoices::incrementProductComplement(state(), complement));
}

void ProductDetailNotifier::decrementProductComplement(const std::string& complementId) {
  setState(ProductDetailChoices::decrementProductComplement(state(), complementId));
}

std::int64_t ProductDetailNotifier::getProductComplementQuantity(
    const std::string& complementId) const {
  return ProductDetailChoices::getProductComplementQuantity(state(), complementId);
}

std::int64_t ProductDetailNotifier::totalProductComplementsCount() const {
  return ProductDetailChoices::totalProductComplementsCount(state());
}

void ProductDetailNotifier::setFlavorCount(std::int64_t count,
                                           std::optional<DividerModel> divider) {
  setState(ProductDetailChoices::setFlavorCount(state(), count, std::move(divider)));
}

void ProductDetailNotifier::initializeFromOrderItem(const OrderItem& line) {
  // Same order as in setVariation: the rebuilt state has to be in place when the complement load
  // looks at its variation.
  setState(ProductDetailChoices::initializeFromOrderItem(state(), line));
  startComplementLoad();
}

// Works with whatever has been cached so far. The initial preload reads neither the variation's
// grid nor its compositions, so await preloadIngredients first when the order item needs them.
OrderItem ProductDetailNotifier::buildOrderItem() const {
  const GridLookup grids = [this](const std::string& id) -> std::optional<GridModel> {
    const auto it = grids_.find(id);
    // A grid not yet read and a grid that the catalog does not have look the same to the builder.
    return it != grids_.end() ? it->second : std::nullopt;
  };
  const IngredientIdNameLookup names = [this](const std::string& id) {
    // No embedded ingredient is at hand here, so the name comes from the cache or is the text for
    // an unavailable item.
    return ingredientName(id, std::nullopt);
  };
  return buildProductDetailOrderItem(category_, grids, names, state());
}

// --- Catalog reads -------------------------------------------------------------

Task<void> ProductDetailNotifier::preloadInitialData() {
  AliveToken::Guard guard = aliveGuard();
  // Runs once the build that queued it has returned and the state exists.
  co_await guarded(yieldToLoop(), guard);
  // One failure ends this block, so a failed ingredient read also skips the category; a later
  // preloadIngredients tries both again. The complements below are still loaded after such a
  // failure.
  try {
    Task<void> groups = loadGroupIngredients();
    co_await guarded(std::move(groups), guard);
    Task<void> category = loadCategory();
    co_await guarded(std::move(category), guard);
  } catch (const TaskCancelled&) {
    // Cancellation is passed on instead of logged, so the complement load below is not started.
    throw;
  } catch (const std::exception& e) {
    spdlog::warn("Product configurator preload failed for {}: {}", product_->id, e.what());
  }
  Task<void> complements = loadComplementsIfNeeded();
  co_await guarded(std::move(complements), guard);
}

// Returns before the list has arrived; the complements come in later through a separate setState.
void ProductDetailNotifier::startComplementLoad() {
  loadComplementsIfNeeded().detach();
}

Task<void> ProductDetailNotifier::loadComplementsIfNeeded() {
  // This reference is used only before the first co_await. After it the state may have been
  // replaced, so it must not be read further down.
  const ProductDetailState& current = state();
  const std::optional<bool> onVariation =
      current.selectedVariation ? current.selectedVariation->complementEnable : std::nullopt;
  // The variation's setting wins over the product's, and unset on both means enabled. A variation
  // with false blocks the read even if the product says true; an unset variation with a product
  // set to false blocks it too.
  const bool enabled = onVariation ? *onVariation : product_->complementEnable.value_or(true);
  if (!enabled) {
    co_return;
  }
  AliveToken::Guard guard = aliveGuard();
  try {
    std::shared_ptr<ComposeCatalog> catalog = ref().read(composeCatalogProvider);
    const std::string tenantId = ref().read(authenticatedTenantIdProvider);
    Task<std::vector<ComplementModel>> read =
        catalog->complementsByCategory(tenantId, product_->categoryId);
    std::vector<ComplementModel> complements = co_await guarded(std::move(read), guard);
    // The state is fetched again after the wait, so choices made while the read was under way are
    // kept. Building on the state from before the wait would undo them.
    setState(state().copyWith({.availableComplements = std::move(complements)}));
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    // A failed read leaves the list of available complements as it was and does not stop the
    // configurator.
    spdlog::warn("Complements of product {} could not be read: {}", product_->id, e.what());
  }
}

// The id is taken by value because the coroutine still needs it after suspending, when the
// caller's string may be gone.
Task<void> ProductDetailNotifier::loadIngredient(std::string id) {
  // Tests for the key and not for a value, so an ingredient that the catalog did not have is not
  // read again.
  if (ingredients_.contains(id)) {
    co_return;
  }
  AliveToken::Guard guard = aliveGuard();
  std::shared_ptr<ComposeCatalog> catalog = ref().read(composeCatalogProvider);
  Task<std::optional<IngredientModel>> read = catalog->ingredientById(id);
  std::optional<IngredientModel> ingredient = co_await guarded(std::move(read), guard);
  // Reached only after a successful read. A read that throws stores nothing, so the next call for
  // this id tries again.
  ingredients_[id] = std::move(ingredient);
}

// Follows the rules of loadIngredient: the id by value, a missing grid cached as empty, and
// nothing cached on failure.
Task<void> ProductDetailNotifier::loadGrid(std::string id) {
  if (grids_.contains(id)) {
    co_return;
  }
  AliveToken::Guard guard = aliveGuard();
  std::shared_ptr<ComposeCatalog> catalog = ref().read(composeCatalogProvider);
  Task<std::optional<GridModel>> read = catalog->gridById(id);
  std::optional<GridModel> grid = co_await guarded(std::move(read), guard);
  grids_[id] = std::move(grid);
}

Task<void> ProductDetailNotifier::loadCategory() {
  // Unlike the maps, a single optional cannot tell "not found" from "not read", so a category that
  // the catalog does not have is read again on the next call.
  if (category_) {
    co_return;
  }
  AliveToken::Guard guard = aliveGuard();
  std::shared_ptr<ComposeCatalog> catalog = ref().read(composeCatalogProvider);
  Task<std::optional<CategoryModel>> read = catalog->categoryById(product_->categoryId);
  category_ = co_await guarded(std::move(read), guard);
}

Task<void> ProductDetailNotifier::loadGroupIngredients() {
  AliveToken::Guard guard = aliveGuard();
  // A copy: the state may be replaced while the reads are under way.
  const std::vector<CompositionGrouped> groups = state().compositionGroups();
  for (const CompositionGrouped& group : groups) {
    for (const CompositionGroupItem& item : group.items) {
      // The reads run one after another, and ids already cached return without a catalog read. The
      // first one that throws ends the loop, with the earlier ingredients still cached.
      Task<void> read = loadIngredient(item.ingredientId);
      co_await guarded(std::move(read), guard);
    }
  }
}

// Nothing is caught here, so a failed read reaches whoever awaits this task, and the steps after
// it do not run.
Task<void> ProductDetailNotifier::preloadIngredients() {
  AliveToken::Guard guard = aliveGuard();
  // Copied because the loop below suspends and the state may be replaced meanwhile. The
  // compositions and the grid thus belong to the same variation.
  const std::optional<ProductVariation> variation = state().selectedVariation;
  if (variation) {
    if (variation->compositions) {
      for (const Composition& c : *variation->compositions) {
        Task<void> read = loadIngredient(c.ingredientId);
        co_await guarded(std::move(read), guard);
      }
    }
    Task<void> grid = loadGrid(variation->gridId);
    co_await guarded(std::move(grid), guard);
  }
  // Takes the groups from the state as it is at this point, so after a change of variation during
  // the reads above, the newer variation's groups are loaded.
  Task<void> groups = loadGroupIngredients();
  co_await guarded(std::move(groups), guard);
  Task<void> category = loadCategory();
  co_await guarded(std::move(category), guard);
}

}  // namespace pdv
