#pragma once
// The doors to the local data: the record stores, the change bus, one
// provider per repository, and the live lists the screens show.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/providers/providers.h"
#include "core/data/data_change_notifier.h"
#include "core/sync/sync_queue_service.h"

namespace pdv {

// Declared only: a source that reads a repository or a list includes its
// header, so that a model's edit rebuilds the sources that use it rather
// than every source that reaches a provider.
class StoreRegistry;
class CampaignRepository;
class CashierMovementRepository;
class CashierRepository;
class CategoryRepository;
class ComboRepository;
class ComplementRepository;
class CourierRepository;
class CustomerRepository;
class DividerRepository;
class FiscalDocumentRepository;
class FreightRepository;
class GridRepository;
class GroupRepository;
class IngredientRepository;
class KitchenTicketRepository;
class NotificationRepository;
class OrderRepository;
class PaymentRepository;
class PermissionRepository;
class ProductRepository;
class ScheduleGroupRepository;
class StoreRepository;
class TableRepository;
class TaxProfileRepository;
class TenantRepository;
class UserRepository;
struct CampaignModel;
struct CategoryModel;
struct ComplementModel;
struct CourierModel;
struct FreightModel;
struct GridModel;
struct IngredientModel;
struct OrderModel;
struct PaymentModel;
struct ProductModel;
struct StoreModel;
struct TableModel;

// App-wide; never replaced (sessions only empty the stores).
extern const Provider<std::shared_ptr<StoreRegistry>> storeRegistryProvider;
extern const Provider<std::shared_ptr<DataChangeNotifier>> dataChangeNotifierProvider;
// The outgoing queue: a FileSyncQueueService over the data directory's
// queue files, the container's sync client and the session tenant.
extern const Provider<std::shared_ptr<SyncQueueService>> syncQueueServiceProvider;
// Ticks of the store clock, on which the product and campaign lists are
// re-read (schedules and campaign hours move with time). No ticks until
// the store clock binds it.
extern const Provider<EventStream> storeClockTickEventsProvider;

extern const Provider<std::shared_ptr<TenantRepository>> tenantRepositoryProvider;
extern const Provider<std::shared_ptr<StoreRepository>> storeRepositoryProvider;
extern const Provider<std::shared_ptr<UserRepository>> userRepositoryProvider;
extern const Provider<std::shared_ptr<GroupRepository>> groupRepositoryProvider;
extern const Provider<std::shared_ptr<PermissionRepository>> permissionRepositoryProvider;
extern const Provider<std::shared_ptr<CategoryRepository>> categoryRepositoryProvider;
extern const Provider<std::shared_ptr<GridRepository>> gridRepositoryProvider;
extern const Provider<std::shared_ptr<IngredientRepository>> ingredientRepositoryProvider;
extern const Provider<std::shared_ptr<ScheduleGroupRepository>> scheduleGroupRepositoryProvider;
extern const Provider<std::shared_ptr<ComplementRepository>> complementRepositoryProvider;
extern const Provider<std::shared_ptr<DividerRepository>> dividerRepositoryProvider;
extern const Provider<std::shared_ptr<ComboRepository>> comboRepositoryProvider;
extern const Provider<std::shared_ptr<TaxProfileRepository>> taxProfileRepositoryProvider;
extern const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider;
extern const Provider<std::shared_ptr<CustomerRepository>> customerRepositoryProvider;
extern const Provider<std::shared_ptr<FreightRepository>> freightRepositoryProvider;
extern const Provider<std::shared_ptr<PaymentRepository>> paymentRepositoryProvider;
extern const Provider<std::shared_ptr<CampaignRepository>> campaignRepositoryProvider;
extern const Provider<std::shared_ptr<TableRepository>> tableRepositoryProvider;
extern const Provider<std::shared_ptr<CourierRepository>> courierRepositoryProvider;
extern const Provider<std::shared_ptr<CashierRepository>> cashierRepositoryProvider;
extern const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider;
extern const Provider<std::shared_ptr<CashierMovementRepository>> cashierMovementRepositoryProvider;
extern const Provider<std::shared_ptr<FiscalDocumentRepository>> fiscalDocumentRepositoryProvider;
extern const Provider<std::shared_ptr<KitchenTicketRepository>> kitchenTicketRepositoryProvider;
extern const Provider<std::shared_ptr<NotificationRepository>> notificationRepositoryProvider;

// Live lists of the session's tenant and store; each value is a new list.
extern const StreamProvider<std::vector<ProductModel>> productsStreamProvider;
extern const StreamProvider<std::vector<CampaignModel>> campaignsStreamProvider;
extern const StreamProvider<std::vector<PaymentModel>> paymentsStreamProvider;
extern const StreamProvider<std::vector<FreightModel>> freightsStreamProvider;
extern const StreamProvider<std::vector<std::shared_ptr<CategoryModel>>> categoriesStreamProvider;
extern const StreamProvider<std::vector<std::shared_ptr<TableModel>>> tablesStreamProvider;
extern const StreamProvider<std::vector<std::shared_ptr<CourierModel>>> allCouriersProvider;
extern const StreamProvider<std::vector<std::shared_ptr<OrderModel>>> ordersStreamProvider;
extern const StreamProvider<std::vector<std::shared_ptr<OrderModel>>> activeOrdersProvider;

extern const ProviderFamily<StreamProvider<std::shared_ptr<IngredientModel>>, std::string>
    ingredientByIdProvider;
extern const ProviderFamily<StreamProvider<std::shared_ptr<GridModel>>, std::string>
    gridByIdProvider;
// Keyed by (tenant id, category id).
extern const ProviderFamily<StreamProvider<std::vector<std::shared_ptr<ComplementModel>>>,
                            std::pair<std::string, std::string>>
    complementsByCategoryProvider;

// The campaign rate of one product in basis points over the current
// campaigns; nothing while the campaign list is loading or empty. Keyed by
// (product id, category id).
using ProductCampaignKey = std::pair<std::string, std::optional<std::string>>;
extern const ProviderFamily<Provider<std::optional<std::int64_t>>, ProductCampaignKey>
    productCampaignDiscountBpsProvider;
// Product id -> campaign rate of every product of the current list that a
// current campaign discounts; empty while there are no campaigns.
extern const Provider<std::map<std::string, std::int64_t>> campaignDiscountByProductProvider;

// The active store's record, re-read on every change of stores; none
// without an active store id or while the store is not held locally.
extern const StreamProvider<std::optional<StoreModel>> activeStoreConfigProvider;

// The statuses of activeOrdersProvider.
const std::vector<std::string>& activeOrderStatuses();

}  // namespace pdv
