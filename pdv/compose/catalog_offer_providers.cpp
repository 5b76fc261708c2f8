/*
 * Provides a store's combos, the subset that can be offered now, and the dividers that fit a
 * product. The offerable list is derived from the combo stream and the product stream, with
 * schedule groups deciding what is open. The dividers are read from the repositories, and read
 * again on divider or product events. The builders get their dependencies through ref.watch, and
 * the reading closures hold copies of what they need.
 */
#include "pdv/compose/catalog_offer_providers.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/models/catalog/product_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "pdv/compose/combo_option.h"

namespace pdv {

namespace {

StreamSource<std::vector<ComboModel>> buildStoreCombos(Ref& ref) {
  const std::string tenantId = ref.watch(authenticatedTenantIdProvider);
  const std::string storeId = ref.watch(authenticatedStoreIdProvider);
  std::shared_ptr<ComboRepository> combos = ref.watch(comboRepositoryProvider);
  std::shared_ptr<DataChangeNotifier> bus = ref.watch(dataChangeNotifierProvider);
  // The closure outlives this function, so it captures by value: the ids are copied and the shared
  // pointer keeps the repository alive for later reads.
  return bus->readOnChange<std::vector<ComboModel>>(
      ResourceType::combos, [=] { return ready(combos->getByStore(tenantId, storeId)); });
}

AsyncValue<std::vector<ComboModel>> buildOfferableCombos(Ref& ref) {
  const AsyncValue<std::vector<ComboModel>> combos = ref.watch(storeCombosProvider);
  const AsyncValue<std::vector<ProductModel>> products = ref.watch(productsStreamProvider);
  // An error or a missing value is passed on unchanged, so whoever watches this provider sees the
  // combos' own state.
  if (combos.hasError() || !combos.hasValue()) {
    return combos;
  }
  // Without products no combo can be checked, so the result is an empty list, whether the products
  // are still loading or failed.
  if (!products.hasValue()) {
    return AsyncValue<std::vector<ComboModel>>::data({});
  }
  // A combo list exists only inside a session, so the store is there too.
  const std::string storeId = ref.watch(authenticatedStoreIdProvider);
  std::shared_ptr<ScheduleGroupRepository> groups = ref.watch(scheduleGroupRepositoryProvider);
  const ScheduleOpenTest isOpen = [groups](const std::optional<std::string>& group) {
    return groups->isOpenNow(group);
  };
  std::vector<ComboModel> offerable;
  for (const ComboModel& combo : combos.value()) {
    // Only whether a result exists matters here; the items themselves are not kept. The order of
    // the store's combos is preserved.
    if (offerableComboItems(combo, products.value(), storeId, isOpen)) {
      offerable.push_back(combo);
    }
  }
  return AsyncValue<std::vector<ComboModel>>::data(std::move(offerable));
}

std::vector<DividerModel> dividersFor(const ProductRepository& products,
                                      const DividerRepository& dividers,
                                      const std::string& tenantId, const std::string& productId) {
  std::shared_ptr<ProductModel> product = products.getById(productId);
  // An unknown product, or one that cannot be divided, gives an empty list without asking the
  // divider repository.
  if (!product || !product->canDivideAny()) {
    return {};
  }
  // Each variation is described by its grid and its variation within that grid, the pairs the
  // divider lookup takes.
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(product->variations.size());
  for (const ProductVariation& variation : product->variations) {
    pairs.emplace_back(variation.gridId, variation.gridVariationId);
  }
  std::vector<DividerModel> out;
  for (const std::shared_ptr<DividerModel>& divider :
       dividers.getCompatibleForProduct(pairs, tenantId)) {
    // Copies the model out of its shared pointer, so the list holds values of its own.
    out.push_back(*divider);
  }
  return out;
}

StreamSource<std::vector<DividerModel>> buildCompatibleDividers(Ref& ref,
                                                                const std::string& productId) {
  // The tenant is optional here, unlike in buildStoreCombos, so this provider also has an answer
  // without a session: an empty list.
  const std::optional<std::string> tenantId = ref.watch(sessionTenantIdProvider);
  std::shared_ptr<ProductRepository> products = ref.watch(productRepositoryProvider);
  std::shared_ptr<DividerRepository> dividers = ref.watch(dividerRepositoryProvider);
  std::shared_ptr<DataChangeNotifier> bus = ref.watch(dataChangeNotifierProvider);
  // The result depends on both kinds of record: a change to the product's variations can alter
  // which dividers fit, even when no divider changed.
  EventStream events =
      mergeEvents({bus->watch(ResourceType::dividers), bus->watch(ResourceType::products)});
  return readOnEvents<std::vector<DividerModel>>(std::move(events), [=] {
    // The product is looked up again on each read, so its current variations are used rather than
    // those from when the provider was built.
    return ready(tenantId ? dividersFor(*products, *dividers, *tenantId, productId)
                          : std::vector<DividerModel>{});
  });
}

}  // namespace

const StreamProvider<std::vector<ComboModel>> storeCombosProvider{"storeCombosProvider",
                                                                  &buildStoreCombos};

const Provider<AsyncValue<std::vector<ComboModel>>> offerableCombosProvider{
    "offerableCombosProvider", &buildOfferableCombos};

// The string is the product id, handed to the builder as its second argument.
const ProviderFamily<StreamProvider<std::vector<DividerModel>>, std::string>
    compatibleDividersProvider{"compatibleDividersProvider", &buildCompatibleDividers};

}  // namespace pdv
