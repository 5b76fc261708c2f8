/*
 * Computes what an open configurator offers, as coroutines that run once per family key. Each
 * function first watches the values it depends on, then awaits the catalog; all but the
 * single-product one hand what they found to plain rule functions that do the filtering. An
 * unknown combo or divider ends in an empty list, not in an error. A new watch belongs with the
 * others, ahead of the first co_await.
 */
#include "pdv/compose/compose_providers.h"

#include <map>

#include "core/providers/core_providers.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/compose/divider_compatibility.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

// The store's products as they stand; empty until the list has loaded.
// Watched before the first suspension, so a new list recomputes the member.
std::vector<ProductModel> watchedProducts(Ref& ref) {
  const AsyncValue<std::vector<ProductModel>>& list = ref.watch(orderProductsProvider);
  return list.hasValue() ? list.value() : std::vector<ProductModel>{};
}

// The closure holds its own shared_ptr, so the catalog lives at least as long as the test does.
// The catalog is asked on each call; no answer is stored here.
ScheduleOpenTest openTestOf(const std::shared_ptr<ComposeCatalog>& catalog) {
  return [catalog](const std::optional<std::string>& group) {
    return catalog->isScheduleGroupOpenNow(group);
  };
}

// The ref and the key are taken by value, so they sit in the coroutine frame and stay valid across
// the suspension.
Task<std::vector<ProductModel>> optionProducts(Ref ref, ComboSlotKey key) {
  std::vector<ProductModel> products = watchedProducts(ref);
  const std::string storeId = ref.watch(authenticatedStoreIdProvider);
  std::shared_ptr<ComposeCatalog> catalog = ref.read(composeCatalogProvider);
  Task<std::optional<ComboModel>> read = catalog->comboById(key.first);
  const std::optional<ComboModel> combo = co_await read;
  if (!combo) {
    co_return std::vector<ProductModel>{};
  }
  co_return comboOptionProducts(*combo, key.second, products, storeId, openTestOf(catalog));
}

Task<std::vector<ComboOption>> groupOptions(Ref ref, ComboSlotKey key) {
  std::vector<ProductModel> all = watchedProducts(ref);
  const std::string storeId = ref.watch(authenticatedStoreIdProvider);
  const std::string tenantId = ref.watch(authenticatedTenantIdProvider);
  std::shared_ptr<ComposeCatalog> catalog = ref.read(composeCatalogProvider);
  Task<std::optional<ComboModel>> read = catalog->comboById(key.first);
  const std::optional<ComboModel> combo = co_await read;
  if (!combo) {
    co_return std::vector<ComboOption>{};
  }
  const std::vector<ProductModel> products =
      comboOptionProducts(*combo, key.second, all, storeId, openTestOf(catalog));
  const auto slot = std::find_if(combo->items.begin(), combo->items.end(),
                                 [&](const ComboItem& s) { return s.id == key.second; });
  // Stopping here spares the complement reads when there is nothing to offer, and it guards the
  // dereference of `slot` at the end.
  if (products.empty() || slot == combo->items.end()) {
    co_return std::vector<ComboOption>{};
  }
  // One read per category, one after another.
  std::map<std::string, bool> hasComplements;
  for (const ProductModel& p : products) {
    // Products of categories A, A and B cause two reads, not three.
    if (hasComplements.contains(p.categoryId)) {
      continue;
    }
    Task<std::vector<ComplementModel>> complements =
        catalog->complementsByCategory(tenantId, p.categoryId);
    const std::vector<ComplementModel> found = co_await complements;
    // A category whose complements are all inactive counts as having none.
    hasComplements[p.categoryId] = std::any_of(found.begin(), found.end(),
                                               [](const ComplementModel& c) { return c.isActive; });
  }
  // The lookup borrows the local map, so it is good only while this coroutine is running. Each
  // category it can meet among `products` was filled in by the loop above.
  const std::function<bool(const std::string&)> lookup = [&](const std::string& categoryId) {
    return hasComplements[categoryId];
  };
  co_return comboGroupOptions(*slot, products, lookup);
}

// Asks the catalog for the product by id and store and does not watch the product list, so a new
// list does not rerun it.
Task<std::optional<ProductModel>> unitProduct(Ref ref, std::string productId) {
  const std::string storeId = ref.watch(authenticatedStoreIdProvider);
  std::shared_ptr<ComposeCatalog> catalog = ref.read(composeCatalogProvider);
  Task<std::optional<ProductModel>> read = catalog->productByIdForStore(productId, storeId);
  co_return co_await read;
}

Task<std::vector<ProductModel>> flavourProducts(Ref ref, DividerItemKey key) {
  std::vector<ProductModel> products = watchedProducts(ref);
  // Only the presence of a session tenant matters here; its value is not passed on. The product
  // list is already watched at this point, so an empty result is still recomputed when either of
  // the two changes.
  if (!ref.watch(sessionTenantIdProvider)) {
    co_return std::vector<ProductModel>{};
  }
  std::shared_ptr<ComposeCatalog> catalog = ref.read(composeCatalogProvider);
  Task<std::optional<DividerModel>> read = catalog->dividerById(key.first);
  const std::optional<DividerModel> divider = co_await read;
  if (!divider) {
    co_return std::vector<ProductModel>{};
  }
  co_return compatibleDividerProducts(*divider, key.second, products);
}

}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be private to this translation unit.
const ProviderFamily<FutureProvider<std::vector<ProductModel>>, ComboSlotKey>
    comboOptionProductsProvider{
        "comboOptionProductsProvider", &optionProducts, {.autoDispose = true}};
const ProviderFamily<FutureProvider<std::vector<ComboOption>>, ComboSlotKey>
    comboGroupOptionsProvider{"comboGroupOptionsProvider", &groupOptions, {.autoDispose = true}};
const ProviderFamily<FutureProvider<std::optional<ProductModel>>, std::string>
    comboUnitProductProvider{"comboUnitProductProvider", &unitProduct, {.autoDispose = true}};
const ProviderFamily<FutureProvider<std::vector<ProductModel>>, DividerItemKey>
    compatibleDividerProductsProvider{
        "compatibleDividerProductsProvider", &flavourProducts, {.autoDispose = true}};

}  // namespace pdv
