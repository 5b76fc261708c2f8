/*
 * Decides whether the active store works with cash registers and supplies the movement lists of
 * the shown and the open register. Each stream builder watches an id and a repository, packs both
 * into a read callback and hands it to the data change notifier, which runs it again on changes of
 * that resource type. Without an id, a constant value takes the place of the stream.
 */
#include "pdv/cashier/cashier_providers.h"

#include <memory>
#include <optional>
#include <string>

#include "base/async/value.h"
#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/store_repository.h"

namespace pdv {

namespace {

// Each read below also holds the record stores (`held`): a repository only
// refers to its store, and a read queued before its stream was cancelled can
// still run once the container let the stores go.

// The flag of one store, read from the local record.
bool storeUsesCashier(const StoreRepository& stores, const std::optional<std::string>& storeId) {
  // A missing id and an empty one mean the same here: no active store, so no lookup is made.
  if (!storeId || storeId->empty()) {
    return false;
  }
  const std::shared_ptr<StoreModel> store = stores.getById(*storeId);
  return store && store->config.cashier.enabled;
}

// Ref is taken by value so that the coroutine frame owns its copy instead of pointing at the
// caller's.
Task<bool> readCashierEnabled(Ref ref) {
  const std::optional<std::string> storeId = ref.watch(activeStoreIdProvider);
  const std::shared_ptr<StoreRepository> stores = ref.watch(storeRepositoryProvider);
  co_return storeUsesCashier(*stores, storeId);
}

StreamSource<bool> watchCashierEnabled(Ref& ref) {
  const std::optional<std::string> storeId = ref.watch(activeStoreIdProvider);
  // Returning here leaves the repository and the notifier unwatched, so until a store becomes
  // active only the store id can rebuild this stream.
  if (!storeId || storeId->empty()) {
    return StreamSource<bool>(std::make_shared<Value<bool>>(false));
  }
  std::shared_ptr<StoreRepository> stores = ref.watch(storeRepositoryProvider);
  std::shared_ptr<DataChangeNotifier> bus = ref.watch(dataChangeNotifierProvider);
  return bus->readOnChange<bool>(ResourceType::stores,
                                 [stores, storeId, held = ref.watch(storeRegistryProvider)] {
                                   // The record is looked up again on each run, so the callback
                                   // keeps the store id and not a store model that could go stale.
                                   return ready(storeUsesCashier(*stores, storeId));
                                 });
}

// The movements of one register, read on listen and, when `live`, again on
// every change of cash movements.
StreamSource<CashierMovementList> movementsOf(Ref& ref, const std::optional<std::string>& id,
                                              bool live) {
  if (!id) {
    return StreamSource<CashierMovementList>(
        std::make_shared<Value<CashierMovementList>>(CashierMovementList{}));
  }
  std::shared_ptr<CashierMovementRepository> movements =
      ref.watch(cashierMovementRepositoryProvider);
  std::function<Task<CashierMovementList>()> read = [movements, cashierId = *id,
                                                     held = ref.watch(storeRegistryProvider)] {
    return ready(movements->getByCashier(cashierId));
  };
  if (!live) {
    // An event source that drops both callbacks and returns an empty subscription: no event can
    // follow, so the first read is the last.
    const EventStream never = [](std::function<void()>, std::function<void(std::exception_ptr)>) {
      return Subscription();
    };
    return readOnEvents<CashierMovementList>(never, std::move(read));
  }
  return ref.watch(dataChangeNotifierProvider)
      ->readOnChange<CashierMovementList>(ResourceType::cashierMovements, std::move(read));
}

StreamSource<CashierMovementList> watchShownMovements(Ref& ref) {
  const CashierState& state = ref.watch(cashierNotifierProvider);
  const std::optional<CashierModel>& shown = state.shownCashier();
  // A viewed register turns live updates off; otherwise the register shown is the open one and its
  // list follows new movements.
  return movementsOf(ref, shown ? std::optional(shown->id) : std::nullopt,
                     !state.viewedCashier.has_value());
}

// Only a change of the open register's id restarts its movement list.
const Provider<std::optional<std::string>> openCashierIdProvider{
    "openCashierIdProvider",
    [](Ref& ref) -> std::optional<std::string> {
      const CashierState& state = ref.watch(cashierNotifierProvider);
      return state.cashier ? std::optional(state.cashier->id) : std::nullopt;
    },
    {.autoDispose = true}};

// The watched value is only the id, so a state change that keeps the same open register, such as a
// new error text, leaves this stream running.
StreamSource<CashierMovementList> watchOpenMovements(Ref& ref) {
  return movementsOf(ref, ref.watch(openCashierIdProvider), true);
}

}  // namespace

const FutureProvider<bool> activeStoreCashierEnabledProvider{"activeStoreCashierEnabledProvider",
                                                             &readCashierEnabled};

const StreamProvider<bool> activeStoreCashierFlagStreamProvider{
    "activeStoreCashierFlagStreamProvider", &watchCashierEnabled};

const StreamProvider<CashierMovementList> cashierCashierMovementsProvider{
    "cashierCashierMovementsProvider", &watchShownMovements};

// Dropped with its id provider once nothing watches it, unlike the list of the shown register,
// which does not set this option.
const StreamProvider<CashierMovementList> openCashierMovementsProvider{
    "openCashierMovementsProvider", &watchOpenMovements, {.autoDispose = true}};

}  // namespace pdv
