/*
 * Connects the local record stores to their repositories and turns repository reads into live
 * lists. An event on the change bus makes readList run the matching query again, and the fresh
 * result reaches whatever watches that list. The campaign rates are computed on top of the
 * campaign and product lists, so they follow both data changes and clock ticks. The registry and
 * the bus are shared through their providers, so repositories and lists work on the same stores
 * and the same events. Providers name each other only inside their build functions, which lets a
 * function use one that is defined further down.
 */
#include "core/providers/repository_providers.h"

#include "core/data/store_registry.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/core_providers.h"
#include "core/repositories/campaign_repository.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/courier_repository.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/repositories/freight_repository.h"
#include "core/repositories/grid_repository.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/kitchen_ticket_repository.h"
#include "core/repositories/notification_repository.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/payment_repository.h"
#include "core/repositories/permission_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "core/repositories/store_repository.h"
#include "core/repositories/table_repository.h"
#include "core/repositories/tax_profile_repository.h"
#include "core/repositories/tenant_repository.h"
#include "core/repositories/user_repository.h"
#include "core/sync/queue/sync_queue_binding.h"
#include "core/utils/campaign_utils.h"

namespace pdv {

namespace {

// A list re-read on every event of `events`.
template <class T>
StreamSource<T> readList(EventStream events, std::function<T()> read) {
  // The repository reads are synchronous, so ready wraps the finished result in the form
  // readOnEvents takes. The closure owns the read because it runs again on later events, long
  // after this call has returned.
  return readOnEvents<T>(std::move(events), [read = std::move(read)] { return ready<T>(read()); });
}

// The current campaign list when there is one with at least one campaign.
const std::vector<CampaignModel>* currentCampaigns(Ref& ref) {
  // Watching comes before the checks, so a caller that gets null now is still rebuilt when
  // campaigns arrive.
  const AsyncValue<std::vector<CampaignModel>>& campaigns = ref.watch(campaignsStreamProvider);
  // A list without a value and an empty list both become null, which leaves callers a single case
  // for no campaigns.
  if (!campaigns.hasValue() || campaigns.value().empty()) {
    return nullptr;
  }
  // Points into the value held by the stream provider, not at a copy. Use it within the current
  // build and do not keep it.
  return &campaigns.value();
}

// An empty category id is no category.
std::optional<std::string_view> categoryOf(const std::string& categoryId) {
  // Both overloads map "" to nullopt, so a blank category is never compared with the categories of
  // a campaign.
  if (categoryId.empty()) {
    return std::nullopt;
  }
  // The view borrows the characters of the argument, so the string has to outlive the result.
  return std::string_view(categoryId);
}
// For ids that are optional themselves: nullopt and "" both give nullopt, while "c1" gives a view
// of "c1".
std::optional<std::string_view> categoryOf(const std::optional<std::string>& categoryId) {
  return categoryId ? categoryOf(*categoryId) : std::nullopt;
}

}  // namespace

// Watches nothing, so no other provider's change can rebuild it and lose the records held in its
// stores.
const Provider<std::shared_ptr<StoreRegistry>> storeRegistryProvider{
    "storeRegistryProvider", [](Ref&) { return std::make_shared<StoreRegistry>(); }};
// Writers and live lists must share this one bus. With a second instance, events announced on one
// would not reach lists listening on the other.
const Provider<std::shared_ptr<DataChangeNotifier>> dataChangeNotifierProvider{
    "dataChangeNotifierProvider", [](Ref&) { return std::make_shared<DataChangeNotifier>(); }};
// The builder receives the Ref itself, so it can look up the providers the queue depends on.
const Provider<std::shared_ptr<SyncQueueService>> syncQueueServiceProvider{
    "syncQueueServiceProvider", [](Ref& ref) { return buildSyncQueueService(ref); }};
const Provider<EventStream> storeClockTickEventsProvider{
    "storeClockTickEventsProvider", [](Ref&) -> EventStream {
      // The default source ignores both callbacks and returns an empty subscription. Lists that
      // merge it then re-read on bus events alone.
      return [](std::function<void()>, std::function<void(std::exception_ptr)>) {
        return Subscription();
      };
    }};

// For repositories whose constructor needs nothing but their store; one that needs more is written
// out below. The field is a member of StoreRegistry, and #providerName makes the registered name
// equal to the variable's name. BaseRepository keeps a reference to the store and no share of the
// registry, so the registry held by storeRegistryProvider has to outlive the repositories built
// here.
#define PDV_PLAIN_REPOSITORY(providerName, Repo, field)   \
  const Provider<std::shared_ptr<Repo>> providerName{     \
      #providerName, [](Ref& ref) {                       \
        auto registry = ref.watch(storeRegistryProvider); \
        return std::make_shared<Repo>(registry->field);   \
      }};

// Expands to a provider named "tenantRepositoryProvider" that builds a TenantRepository over
// registry->tenants.
PDV_PLAIN_REPOSITORY(tenantRepositoryProvider, TenantRepository, tenants)
PDV_PLAIN_REPOSITORY(storeRepositoryProvider, StoreRepository, stores)
PDV_PLAIN_REPOSITORY(userRepositoryProvider, UserRepository, users)
PDV_PLAIN_REPOSITORY(groupRepositoryProvider, GroupRepository, groups)
PDV_PLAIN_REPOSITORY(permissionRepositoryProvider, PermissionRepository, permissions)
PDV_PLAIN_REPOSITORY(categoryRepositoryProvider, CategoryRepository, categories)
PDV_PLAIN_REPOSITORY(gridRepositoryProvider, GridRepository, grids)
PDV_PLAIN_REPOSITORY(ingredientRepositoryProvider, IngredientRepository, ingredients)
PDV_PLAIN_REPOSITORY(scheduleGroupRepositoryProvider, ScheduleGroupRepository, scheduleGroups)
PDV_PLAIN_REPOSITORY(complementRepositoryProvider, ComplementRepository, complements)
PDV_PLAIN_REPOSITORY(dividerRepositoryProvider, DividerRepository, dividers)
PDV_PLAIN_REPOSITORY(comboRepositoryProvider, ComboRepository, combos)
PDV_PLAIN_REPOSITORY(taxProfileRepositoryProvider, TaxProfileRepository, taxations)
PDV_PLAIN_REPOSITORY(freightRepositoryProvider, FreightRepository, freights)
PDV_PLAIN_REPOSITORY(paymentRepositoryProvider, PaymentRepository, payments)
PDV_PLAIN_REPOSITORY(campaignRepositoryProvider, CampaignRepository, campaigns)
PDV_PLAIN_REPOSITORY(tableRepositoryProvider, TableRepository, tables)
PDV_PLAIN_REPOSITORY(courierRepositoryProvider, CourierRepository, couriers)
PDV_PLAIN_REPOSITORY(kitchenTicketRepositoryProvider, KitchenTicketRepository, kitchenTickets)
PDV_PLAIN_REPOSITORY(notificationRepositoryProvider, NotificationRepository, notifications)

#undef PDV_PLAIN_REPOSITORY

const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider{
    "productRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      // Products take the shared schedule group repository as well, so both look at the same group
      // records.
      return std::make_shared<ProductRepository>(registry->products,
                                                 ref.watch(scheduleGroupRepositoryProvider));
    }};

const Provider<std::shared_ptr<CustomerRepository>> customerRepositoryProvider{
    "customerRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      // The queue is passed with shared ownership, but the bus is dereferenced and gives the
      // repository no share in it. The bus therefore has to stay alive through its own provider.
      return std::make_shared<CustomerRepository>(registry->customers,
                                                  ref.watch(syncQueueServiceProvider),
                                                  *ref.watch(dataChangeNotifierProvider));
    }};

const Provider<std::shared_ptr<CashierRepository>> cashierRepositoryProvider{
    "cashierRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      // Because the queue is watched, a replaced queue service also replaces this repository, and
      // then the providers that watch it.
      return std::make_shared<CashierRepository>(registry->cashiers,
                                                 ref.watch(syncQueueServiceProvider),
                                                 *ref.watch(dataChangeNotifierProvider));
    }};

const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider{
    "orderRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      // Orders get two stores. The second is the same movement store that
      // cashierMovementRepositoryProvider uses, so a movement put there through one repository is
      // visible through the other.
      return std::make_shared<OrderRepository>(registry->orders, registry->cashierMovements,
                                               ref.watch(syncQueueServiceProvider),
                                               *ref.watch(dataChangeNotifierProvider));
    }};

const Provider<std::shared_ptr<CashierMovementRepository>> cashierMovementRepositoryProvider{
    "cashierMovementRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      return std::make_shared<CashierMovementRepository>(registry->cashierMovements,
                                                         ref.watch(syncQueueServiceProvider),
                                                         *ref.watch(dataChangeNotifierProvider));
    }};

const Provider<std::shared_ptr<FiscalDocumentRepository>> fiscalDocumentRepositoryProvider{
    "fiscalDocumentRepositoryProvider", [](Ref& ref) {
      auto registry = ref.watch(storeRegistryProvider);
      // Takes the bus but no outgoing queue, unlike the cashier, customer and order repositories.
      return std::make_shared<FiscalDocumentRepository>(registry->fiscalDocuments,
                                                        *ref.watch(dataChangeNotifierProvider));
    }};

const StreamProvider<std::vector<ProductModel>> productsStreamProvider{
    "productsStreamProvider", [](Ref& ref) {
      // Tenant and store are watched, so a change of session rebuilds the stream with the new ids
      // instead of leaving a read bound to the old ones.
      auto tenant = ref.watch(authenticatedTenantIdProvider);
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(productRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      auto ticks = ref.watch(storeClockTickEventsProvider);
      // Three sources trigger the same read. Schedule groups are among them because an edited
      // group can change which products are offered although no product record changed. The [=]
      // capture copies the ids and the repository pointer, which the read needs after this build
      // function has ended.
      return readList<std::vector<ProductModel>>(
          mergeEvents({bus->watch(ResourceType::products), bus->watch(ResourceType::scheduleGroups),
                       ticks}),
          [=] { return repository->getByStore(tenant, store); });
    }};

const StreamProvider<std::vector<CampaignModel>> campaignsStreamProvider{
    "campaignsStreamProvider", [](Ref& ref) {
      auto tenant = ref.watch(authenticatedTenantIdProvider);
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(campaignRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      auto ticks = ref.watch(storeClockTickEventsProvider);
      // CampaignRepository tests the running hours at the moment of the read. If a campaign starts
      // at 18:00 and no record changes, it enters the list at the first tick after 18:00, so
      // dropping the ticks would leave the list stale.
      return readList<std::vector<CampaignModel>>(
          mergeEvents({bus->watch(ResourceType::campaigns), ticks}),
          [=] { return repository->getByStore(tenant, store); });
    }};

const StreamProvider<std::vector<PaymentModel>> paymentsStreamProvider{
    "paymentsStreamProvider", [](Ref& ref) {
      auto tenant = ref.watch(authenticatedTenantIdProvider);
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(paymentRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      // No clock ticks are merged here: the list changes on payment events, or when the session or
      // the repository is replaced.
      return readList<std::vector<PaymentModel>>(bus->watch(ResourceType::payments), [=] {
        return repository->getByStore(tenant, store);
      });
    }};

const StreamProvider<std::vector<FreightModel>> freightsStreamProvider{
    "freightsStreamProvider", [](Ref& ref) {
      auto tenant = ref.watch(authenticatedTenantIdProvider);
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(freightRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::vector<FreightModel>>(bus->watch(ResourceType::freights), [=] {
        return repository->getByStore(tenant, store);
      });
    }};

const StreamProvider<std::vector<std::shared_ptr<CategoryModel>>> categoriesStreamProvider{
    "categoriesStreamProvider", [](Ref& ref) {
      // Only the tenant is read, since the query takes no store. Moving to another store of the
      // same tenant does not restart this list.
      auto tenant = ref.watch(authenticatedTenantIdProvider);
      auto repository = ref.watch(categoryRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::vector<std::shared_ptr<CategoryModel>>>(
          bus->watch(ResourceType::categories),
          [=] { return repository->getActiveSorted(tenant); });
    }};

const StreamProvider<std::vector<std::shared_ptr<TableModel>>> tablesStreamProvider{
    "tablesStreamProvider", [](Ref& ref) {
      // The mirror case of the categories: the query is by store alone and takes no tenant.
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(tableRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::vector<std::shared_ptr<TableModel>>>(
          bus->watch(ResourceType::tables), [=] { return repository->getActiveSorted(store); });
    }};

const StreamProvider<std::vector<std::shared_ptr<CourierModel>>> allCouriersProvider{
    "allCouriersProvider", [](Ref& ref) {
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(courierRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::vector<std::shared_ptr<CourierModel>>>(
          bus->watch(ResourceType::couriers), [=] { return repository->getActiveByStore(store); });
    }};

const std::vector<std::string>& activeOrderStatuses() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. An order going from "ready" to "delivery" stays in the active list; one given a status
  // outside these six leaves it at the next order event.
  static const std::vector<std::string> statuses{"pending",    "open",  "new_items",
                                                 "processing", "ready", "delivery"};
  return statuses;
}

const StreamProvider<std::vector<std::shared_ptr<OrderModel>>> ordersStreamProvider{
    "ordersStreamProvider", [](Ref& ref) {
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(orderRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      // Passes no status filter, in contrast to activeOrdersProvider.
      return readList<std::vector<std::shared_ptr<OrderModel>>>(
          bus->watch(ResourceType::orders), [=] { return repository->getByStore(store); });
    }};

const StreamProvider<std::vector<std::shared_ptr<OrderModel>>> activeOrdersProvider{
    "activeOrdersProvider", [](Ref& ref) {
      // Queries the repository itself instead of filtering ordersStreamProvider, so watching the
      // active orders does not start the full list.
      auto store = ref.watch(authenticatedStoreIdProvider);
      auto repository = ref.watch(orderRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::vector<std::shared_ptr<OrderModel>>>(
          bus->watch(ResourceType::orders),
          [=] { return repository->getByStatus(store, activeOrderStatuses()); });
    }};

// One instance exists per (product id, category id) pair. With autoDispose an instance can go once
// nobody watches it, so pairs shown earlier do not pile up.
const ProviderFamily<Provider<std::optional<std::int64_t>>, ProductCampaignKey>
    productCampaignDiscountBpsProvider{
        "productCampaignDiscountBpsProvider",
        [](Ref& ref, const ProductCampaignKey& key) -> std::optional<std::int64_t> {
          const std::vector<CampaignModel>* campaigns = currentCampaigns(ref);
          if (campaigns == nullptr) {
            return std::nullopt;
          }
          // A missing category and "" are different keys of the family but reach the resolver as
          // the same nullopt. The result is in basis points: 1250 stands for 12.5 percent.
          return CampaignUtils::resolveProductDiscountBps(*campaigns, key.first,
                                                          categoryOf(key.second));
        },
        {.autoDispose = true}};

const Provider<std::map<std::string, std::int64_t>> campaignDiscountByProductProvider{
    "campaignDiscountByProductProvider", [](Ref& ref) {
      std::map<std::string, std::int64_t> rates;
      const std::vector<CampaignModel>* campaigns = currentCampaigns(ref);
      // Watched even without campaigns, so a later product list is seen.
      const AsyncValue<std::vector<ProductModel>>& products = ref.watch(productsStreamProvider);
      // Either list missing gives an empty map, so readers see no discounts while products are
      // still loading.
      if (campaigns == nullptr || !products.hasValue()) {
        return rates;
      }
      for (const ProductModel& product : products.value()) {
        // The category view borrows from the product, which lives in the watched list for the
        // whole loop.
        const std::optional<CampaignMatch> match = CampaignUtils::resolveProductDiscount(
            *campaigns, product.id, categoryOf(product.categoryId));
        // Products without a match are left out rather than stored as 0. If p1 matches at 1000 and
        // p2 has no match, the map is {p1: 1000}, and a failed lookup means no campaign.
        if (match) {
          // emplace keeps the first rate if a product id occurs twice in the list.
          rates.emplace(product.id, match->discountBps);
        }
      }
      return rates;
    }};

const StreamProvider<std::optional<StoreModel>> activeStoreConfigProvider{
    "activeStoreConfigProvider", [](Ref& ref) {
      // Follows the active store id, which may be absent, whereas the lists above use the
      // authenticated store id.
      const std::optional<std::string> storeId = ref.watch(activeStoreIdProvider);
      auto repository = ref.watch(storeRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      return readList<std::optional<StoreModel>>(
          bus->watch(ResourceType::stores), [=]() -> std::optional<StoreModel> {
            // The stream exists even without an id and yields nullopt. When an id appears, the
            // watch above rebuilds the stream with it.
            if (!storeId) {
              return std::nullopt;
            }
            std::shared_ptr<StoreModel> store = repository->getById(*storeId);
            // getById hands out the stored record itself, so it is copied here. Watchers hold a
            // snapshot that later edits of the record do not alter.
            return store ? std::optional<StoreModel>(*store) : std::nullopt;
          });
    }};

const ProviderFamily<StreamProvider<std::shared_ptr<IngredientModel>>, std::string>
    ingredientByIdProvider{"ingredientByIdProvider",
                           [](Ref& ref, const std::string& id) {
                             auto repository = ref.watch(ingredientRepositoryProvider);
                             auto bus = ref.watch(dataChangeNotifierProvider);
                             // An event for any ingredient re-reads this one too, as the bus is
                             // watched by resource type and not by id. The value is the stored
                             // record, or null when the id is not held.
                             return readList<std::shared_ptr<IngredientModel>>(
                                 bus->watch(ResourceType::ingredients),
                                 [=] { return repository->getById(id); });
                           },
                           {.autoDispose = true}};

const ProviderFamily<StreamProvider<std::shared_ptr<GridModel>>, std::string> gridByIdProvider{
    "gridByIdProvider",
    [](Ref& ref, const std::string& id) {
      auto repository = ref.watch(gridRepositoryProvider);
      auto bus = ref.watch(dataChangeNotifierProvider);
      // The [=] capture copies the string behind the id reference, so the read does not depend on
      // the caller's key staying alive.
      return readList<std::shared_ptr<GridModel>>(bus->watch(ResourceType::grids),
                                                  [=] { return repository->getById(id); });
    },
    {.autoDispose = true}};

const ProviderFamily<StreamProvider<std::vector<std::shared_ptr<ComplementModel>>>,
                     std::pair<std::string, std::string>>
    complementsByCategoryProvider{"complementsByCategoryProvider",
                                  [](Ref& ref, const std::pair<std::string, std::string>& key) {
                                    // The tenant comes from the key and not from the session, so
                                    // the caller decides whose complements are read.
                                    auto repository = ref.watch(complementRepositoryProvider);
                                    auto bus = ref.watch(dataChangeNotifierProvider);
                                    return readList<std::vector<std::shared_ptr<ComplementModel>>>(
                                        bus->watch(ResourceType::complements), [=] {
                                          // Uses the closure's own copy of the pair; swapping its
                                          // halves would compile but query with the ids reversed.
                                          return repository->getByCategory(key.first, key.second);
                                        });
                                  },
                                  {.autoDispose = true}};

}  // namespace pdv
