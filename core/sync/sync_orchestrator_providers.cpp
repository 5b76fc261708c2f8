#include "core/sync/sync_orchestrator_providers.h"

#include <spdlog/spdlog.h>

#include "core/data/store_registry.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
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
#include "core/sync/sync_handlers.h"
#include "core/sync/sync_providers.h"

namespace pdv {

namespace {

std::shared_ptr<PreferencesService> preferencesOrNone(Ref& ref) {
  try {
    return ref.read(preferencesServiceProvider);
  } catch (const ProviderNotOverriddenError&) {
    return nullptr;
  }
}

Task<void> disposeSnapshots(std::shared_ptr<CacheSnapshotService> service) {
  try {
    co_await service->dispose();
  } catch (const std::exception& e) {
    createLogger("SyncProviders")->warn("Cache flush on teardown failed: {}", e.what());
  }
}

}  // namespace

const Provider<std::vector<std::shared_ptr<SyncHandler>>> syncHandlersProvider{
    "syncHandlersProvider", [](Ref& ref) {
      return createSyncHandlers(SyncHandlerRepositories{
          .tenants = ref.watch(tenantRepositoryProvider),
          .stores = ref.watch(storeRepositoryProvider),
          .users = ref.watch(userRepositoryProvider),
          .groups = ref.watch(groupRepositoryProvider),
          .permissions = ref.watch(permissionRepositoryProvider),
          .taxProfiles = ref.watch(taxProfileRepositoryProvider),
          .categories = ref.watch(categoryRepositoryProvider),
          .grids = ref.watch(gridRepositoryProvider),
          .ingredients = ref.watch(ingredientRepositoryProvider),
          .scheduleGroups = ref.watch(scheduleGroupRepositoryProvider),
          .complements = ref.watch(complementRepositoryProvider),
          .dividers = ref.watch(dividerRepositoryProvider),
          .combos = ref.watch(comboRepositoryProvider),
          .products = ref.watch(productRepositoryProvider),
          .customers = ref.watch(customerRepositoryProvider),
          .freights = ref.watch(freightRepositoryProvider),
          .payments = ref.watch(paymentRepositoryProvider),
          .campaigns = ref.watch(campaignRepositoryProvider),
          .tables = ref.watch(tableRepositoryProvider),
          .couriers = ref.watch(courierRepositoryProvider),
          .cashierMovements = ref.watch(cashierMovementRepositoryProvider),
          .cashiers = ref.watch(cashierRepositoryProvider),
          .orders = ref.watch(orderRepositoryProvider),
          .kitchenTickets = ref.watch(kitchenTicketRepositoryProvider),
          .fiscalDocuments = ref.watch(fiscalDocumentRepositoryProvider),
          .notifications = ref.watch(notificationRepositoryProvider),
      });
    }};

const Provider<std::shared_ptr<CacheSnapshotService>> cacheSnapshotServiceProvider{
    "cacheSnapshotServiceProvider", [](Ref& ref) -> std::shared_ptr<CacheSnapshotService> {
      const std::optional<std::string> tenant = ref.watch(sessionTenantIdProvider);
      if (!tenant) {
        return nullptr;
      }
      const SyncTimeSource time = ref.read(syncTimeSourceProvider);
      auto registry = ref.read(storeRegistryProvider);
      auto notifier = ref.read(dataChangeNotifierProvider);
      auto service = CacheSnapshotService::create(*registry, *tenant, *notifier, *time.scheduler,
                                                  *time.clock, preferencesOrNone(ref));
      service->start();
      // The registry, the bus and the timers outlive the service's writes.
      ref.onDispose([service, registry, notifier, time] { disposeSnapshots(service).detach(); });
      return service;
    }};

const Provider<ConnectivityWatch> connectivityWatchProvider{
    "connectivityWatchProvider", [](Ref&) { return ConnectivityWatch(); }};

const Provider<std::shared_ptr<SyncOrchestrator>> syncOrchestratorProvider{
    "syncOrchestratorProvider", [](Ref& ref) {
      auto client = ref.watch(syncClientProvider);
      auto queue = ref.watch(syncQueueServiceProvider);
      const SyncAppConfig config = ref.watch(syncAppConfigProvider);
      const auto handlers = ref.watch(syncHandlersProvider);
      auto session = ref.read(sessionSourceProvider);
      auto notifier = ref.read(dataChangeNotifierProvider);
      const SyncTimeSource time = ref.read(syncTimeSourceProvider);
      ProviderContainer* container = &ref.container();
      SyncOrchestratorWiring wiring{
          .scheduler = *time.scheduler,
          .preferences = preferencesOrNone(ref),
          .accessToken = [session] { return session->accessToken(); },
          .credentials = [session] { return session->getCredentials(); },
          .onReconnected = config.onReconnected,
          .flushGroup = [container](std::string group) -> Task<void> {
            auto service = container->read(cacheSnapshotServiceProvider);
            if (!service) {
              return ready();
            }
            return service->flushGroup(group);
          },
          .onOrdersSynced = config.onOrdersSynced,
          .resources = config.resources,
          .watchConnectivity = ref.read(connectivityWatchProvider),
          .keepAlive = time.scheduler,
      };
      auto orchestrator =
          SyncOrchestrator::create(client, queue, *notifier, handlers, std::move(wiring));
      orchestrator->initialize();
      ref.onDispose([orchestrator] { orchestrator->dispose().detach(); });
      return orchestrator;
    }};

}  // namespace pdv
