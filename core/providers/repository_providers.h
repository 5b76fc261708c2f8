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
#include "core/data/store_registry.h"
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
#include "core/sync/sync_queue_service.h"

namespace pdv {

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
