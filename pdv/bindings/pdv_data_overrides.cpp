/*
 * Connects the order, compose and store status providers to the local repositories and the change
 * bus. Small factory functions build the adapters from watched repositories, and
 * pdvDataStoreOverrides pairs them with the providers they serve. Product and campaign lists are
 * passed on from their streams as they are. The store clock is turned into an event stream that
 * carries no value, just the fact that a tick came or failed.
 */
#include "pdv/bindings/pdv_data_overrides.h"

#include <memory>

#include "core/logging/logger.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/freight_repository.h"
#include "core/repositories/grid_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "core/repositories/store_repository.h"
#include "pdv/alerts/alert_providers.h"
#include "pdv/bindings/repository_compose_catalog.h"
#include "pdv/bindings/repository_order_workflow_store.h"
#include "pdv/bindings/repository_store_status_sink.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/store_status/store_clock.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/store_status/store_status_view.h"

namespace pdv {

namespace {

// Each subscriber listens to the store clock itself, so its timer runs
// exactly while some list waits for ticks (the clock is auto-disposed).
EventStream storeClockTicks(Ref& ref) {
  // The container's address is captured, not the Ref: the returned function runs later, when
  // somebody subscribes, possibly after this provider call is over. The container therefore has to
  // outlive the subscriptions.
  ProviderContainer* container = &ref.container();
  return
      [container](std::function<void()> onEvent, std::function<void(std::exception_ptr)> onError) {
        // Shared ownership lets the cancel closure below keep the listening handle after this
        // function has returned.
        auto listening = std::make_shared<ProviderSubscription>(container->listen(
            storeClockTickProvider, [onEvent = std::move(onEvent), onError = std::move(onError)](
                                        const AsyncValue<UtcTime>& tick) {
              // The error is tested first, so a state holding both an error and an earlier value
              // is reported as an error. A state with neither, such as the first loading one,
              // tells the subscriber nothing.
              if (tick.hasError()) {
                onError(tick.error());
              } else if (tick.hasValue()) {
                onEvent();
              }
            }));
        return Subscription([listening] { listening->cancel(); });
      };
}

// Flattens two kinds of absence into one: a store still loading or failed without a value, and a
// loaded result that says there is no active store, both give nullopt. Callers cannot tell them
// apart. The record is returned as a copy, and the same function serves the order workflow and the
// status panel.
std::optional<StoreModel> activeStoreRecord(Ref& ref) {
  const AsyncValue<std::optional<StoreModel>>& store = ref.watch(activeStoreConfigProvider);
  return store.hasValue() ? store.value() : std::nullopt;
}

std::shared_ptr<OrderWorkflowStore> orderWorkflowStore(Ref& ref) {
  // Designated initializers have to follow the order in which Sources declares its fields, so a
  // new field goes into the same place in both. Watching the repositories ties this adapter to the
  // current instances.
  return std::make_shared<RepositoryOrderWorkflowStore>(RepositoryOrderWorkflowStore::Sources{
      .categories = ref.watch(categoryRepositoryProvider),
      .freights = ref.watch(freightRepositoryProvider),
      .customers = ref.watch(customerRepositoryProvider),
      .orders = ref.watch(orderRepositoryProvider),
      .changes = ref.watch(dataChangeNotifierProvider),
  });
}

std::shared_ptr<ComposeCatalog> composeCatalog(Ref& ref) {
  // The same ordering rule holds for these eight sources. The adapter uses its pointers without
  // testing them, so none of these providers may yield null.
  return std::make_shared<RepositoryComposeCatalog>(RepositoryComposeCatalog::Sources{
      .ingredients = ref.watch(ingredientRepositoryProvider),
      .grids = ref.watch(gridRepositoryProvider),
      .categories = ref.watch(categoryRepositoryProvider),
      .complements = ref.watch(complementRepositoryProvider),
      .combos = ref.watch(comboRepositoryProvider),
      .dividers = ref.watch(dividerRepositoryProvider),
      .products = ref.watch(productRepositoryProvider),
      .scheduleGroups = ref.watch(scheduleGroupRepositoryProvider),
  });
}

// Takes the same change bus that the order workflow store listens on, so a saved store is
// announced where other readers can hear it.
std::shared_ptr<StoreStatusRecordSink> storeStatusRecordSink(Ref& ref) {
  return std::make_shared<RepositoryStoreStatusRecordSink>(ref.watch(storeRepositoryProvider),
                                                           ref.watch(dataChangeNotifierProvider));
}

}  // namespace

std::vector<Override> pdvDataStoreOverrides() {
  // Named functions are passed by address where a factory needs several steps; the two stream
  // bindings just forward the watched AsyncValue, loading and error states included.
  std::vector<Override> overrides{
      overrideWith(storeClockTickEventsProvider, &storeClockTicks),
      overrideWith(orderWorkflowStoreProvider, &orderWorkflowStore),
      overrideWith(orderCampaignsProvider,
                   [](Ref& ref) { return ref.watch(campaignsStreamProvider); }),
      overrideWith(orderProductsProvider,
                   [](Ref& ref) { return ref.watch(productsStreamProvider); }),
      overrideWith(orderActiveStoreProvider, &activeStoreRecord),
      overrideWith(storeStatusActiveStoreProvider, &activeStoreRecord),
      overrideWith(composeCatalogProvider, &composeCatalog),
      overrideWith(storeStatusRecordSinkProvider, &storeStatusRecordSink),
  };
  // The order alerts (sound and highlighting of orders waiting for the
  // operator) go to the notification service.
  for (auto& entry : pdvOrderAlertOverrides()) {
    // Entries are moved out of the temporary list, which stays alive for the length of the loop.
    overrides.push_back(std::move(entry));
  }
  return overrides;
}

}  // namespace pdv
